#include "reports/file_share.h"

#include "reports/file_download_helper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QMimeData>
#include <QPointer>
#include <QSaveFile>
#include <QTemporaryDir>
#include <QUrl>

namespace {

// The shared files' folder, removed when the application object ends.
class ShareFolder : public QObject
{
public:
    using QObject::QObject;
    QTemporaryDir dir{QDir::tempPath() + QStringLiteral("/corvana-share-XXXXXX")};
};

QTemporaryDir *shareFolder()
{
    static QPointer<ShareFolder> folder;
    if (!folder)
        folder = new ShareFolder(QCoreApplication::instance());
    return folder->dir.isValid() ? &folder->dir : nullptr;
}

} // namespace

bool FileShare::share(const QByteArray &bytes, const QString &name)
{
    QTemporaryDir *folder = shareFolder();
    if (!folder)
        return false;
    // Each share gets a folder of its own, so the file keeps its name and an earlier one stays.
    const QDir root(folder->path());
    QString sub;
    for (int n = 1; root.exists(sub = QString::number(n)); ++n) {
    }
    if (!root.mkdir(sub))
        return false;
    const QString path = root.filePath(sub + u'/' + FileDownloadHelper::safeFileName(name));
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return false;
    auto *mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(path)});
    QGuiApplication::clipboard()->setMimeData(mime);
    return true;
}
