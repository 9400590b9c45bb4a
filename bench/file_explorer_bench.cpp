// The documents explorer's tree: built from a listing of 20,000 entries in 2,000 folders, one folder of
// 1,000 entries opened, and one pushed entry applied to the folder shown.

#include "bench_timing.h"

#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_contents_model.h"
#include "records/file_system_model.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonObject>

#include <cstdio>

namespace {

// Root path that every listed record's directory starts from, and the folder the explorer is sent
// home to before each open.
const QString kRoot = QStringLiteral("/corvana/home");

QJsonObject record(int key, const QString &directory, const QString &name, bool folder)
{
    // Folders get size 0 and a directory mimetype. Files are 2,048-byte PDFs with a download
    // location added below.
    QJsonObject json{{"_id", QStringLiteral("filesystem/%1").arg(key)},
                     {"_key", QString::number(key)},
                     {"_rev", "r"},
                     {"name", name},
                     {"directory", directory},
                     {"size", folder ? 0 : 2048},
                     {"mimetype", folder ? "inode/directory" : "application/pdf"},
                     {"createdAt", qint64(1700000000000)},
                     {"updatedAt", qint64(1700000000000)}};
    if (!folder)
        json.insert("location", QStringLiteral("http://127.0.0.1:8080/files/t%1/%2").arg(key).arg(name));
    return json;
}

// 2,000 folders: 20 below the root, each holding 99 subfolders; 18,000 files spread over them, and one
// folder ("/Büyük") of 1,000 files.
QJsonArray listing()
{
    QJsonArray records;
    int key = 0;
    QStringList folders;
    for (int top = 0; top < 20; ++top) {
        const QString name = QStringLiteral("Klasör %1").arg(top);
        records.append(record(++key, kRoot, name, true));
        folders.append(kRoot + '/' + name);
        // The 1,999 cap means the last top folder gets 98 subfolders, not 99. With "/Büyük" added
        // below, the folders total 2,000.
        for (int sub = 0; sub < 99 && folders.size() < 1999; ++sub) {
            const QString subName = QStringLiteral("Alt %1").arg(sub);
            records.append(record(++key, kRoot + '/' + name, subName, true));
            folders.append(kRoot + '/' + name + '/' + subName);
        }
    }
    records.append(record(++key, kRoot, QStringLiteral("Büyük"), true));
    for (int file = 0; file < 1000; ++file)
        records.append(
            record(++key, kRoot + "/Büyük", QStringLiteral("belge %1.pdf").arg(999 - file), false));
    // By this point there are 3,000 records (2,000 folders and 1,000 Büyük files). The other
    // 17,000 files go round-robin over the 1,999 collected folders, which leaves "/Büyük" out.
    for (int file = 0; records.size() < 20000; ++file)
        records.append(record(++key, folders.at(file % folders.size()),
                              QStringLiteral("dosya %1.pdf").arg(file), false));
    return records;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform lets the QApplication start without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QJsonArray records = listing();
    FileExplorer explorer;
    FileExplorerState &state = explorer.state();

    // Each run lists the same records again, and the tree's size is read after the last run.
    const Figures build = measure(7, [&] { state.listed(records); });
    std::printf(
        "tree of %lld entries built from the listing: median %.1f ms, fastest %.1f ms (target 150 ms)\n",
        qlonglong(state.tree().size()), build.median, build.fastest);

    const Figures open = measure(21, [&] {
        // Going home first means every run opens the folder from the root, so the figure includes
        // the way home.
        state.navigateHome();
        state.openFolder(kRoot + "/Büyük");
    });
    std::printf(
        "folder of %d entries opened (with the way home): median %.3f ms, fastest %.3f ms (target 10 ms)\n",
        state.folderContents().rowCount(), open.median, open.fastest);

    // Keys start above any key in the listing (at most 20,000), so each push carries a new id. Its
    // name, id % 1000, reuses one of the existing "belge" names.
    int key = 100000;
    const Figures push = measure(201, [&] {
        const int id = ++key;
        auto entry = std::make_shared<FileSystemModel>(FileSystemModel::fromJson(
            record(id, kRoot + "/Büyük", QStringLiteral("belge %1.pdf").arg(id % 1000), false)));
        state.update(entry);
    });
    std::printf("push into the folder shown (%d rows): median %.3f ms, fastest %.3f ms (target 1 ms)\n",
                state.folderContents().rowCount(), push.median, push.fastest);
    return 0;
}
