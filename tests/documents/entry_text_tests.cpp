/*
 * Tests the texts the documents page builds: file sizes and item counts in several languages,
 * entry titles built from a name and a location, and breadcrumb links under the root. It also
 * tests FileTree's ordering, its filtering of entries outside the root, and the rows it reports
 * when an entry is renamed or moved. LanguageGuard switches the program's language for one test
 * from the source tree's locale tables and always returns to Turkish. entry() and namesIn() build
 * and read the trees.
 */
#include "test_documents.h"

#include "documents/file_entry_text.h"
#include "documents/file_explorer_state.h"
#include "documents/file_tree.h"
#include "documents/folder_contents_model.h"
#include "records/file_system_model.h"
#include "utils/app_locale.h"
#include "utils/formating.h"

#include <QTest>

namespace {

// Shows the program's texts in `language` from the tables of the source tree, and Turkish again after.
struct LanguageGuard
{
    // Nested guards do not stack: the inner one's destructor selects Turkish, not the outer
    // guard's language.
    explicit LanguageGuard(const QString &language)
    {
        AppLocale::setTableFolder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
        AppLocale::selectLanguage(language);
    }
    ~LanguageGuard()
    {
        AppLocale::setTableFolder({});
        AppLocale::selectLanguage(QStringLiteral("tr_TR"));
    }
};

// A folder is marked only by the "inode/directory" mimetype; files get no mimetype at all.
FileEntry entry(const QString &id, const QString &directory, const QString &name, bool folder)
{
    auto made = std::make_shared<FileSystemModel>();
    made->id = id;
    made->directory = directory;
    made->name = name;
    if (folder)
        made->mimetype = QStringLiteral("inode/directory");
    return made;
}

// Names in the tree's own order for that folder.
QStringList namesIn(const FileTree &tree, const QString &path)
{
    QStringList names;
    for (const FileEntry &e : tree.folder(path))
        names.append(*e->name);
    return names;
}

} // namespace

// Below 1024 bytes the count is a whole number with the language's word (English singular for 1,
// French singular for 0). From 1024 up, the size is divided by 1024 per unit and shown with two
// decimals and no grouping: 1536 / 1024 = 1.50 KB, and 1500 GiB stays 1500.00 GB.
void TestDocuments::fileSize_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << "tr_TR" << qint64(0) << "0 bayt";
    QTest::newRow("one byte") << "tr_TR" << qint64(1) << "1 bayt";
    QTest::newRow("below a kilobyte") << "tr_TR" << qint64(1023) << "1023 bayt";
    QTest::newRow("en: zero") << "en_US" << qint64(0) << "0 bytes";
    QTest::newRow("en: one byte") << "en_US" << qint64(1) << "1 byte";
    QTest::newRow("en: bytes") << "en_US" << qint64(757) << "757 bytes";
    QTest::newRow("fr: zero is singular") << "fr_FR" << qint64(0) << "0 octet";
    QTest::newRow("fr: plural") << "fr_FR" << qint64(2) << "2 octets";
    QTest::newRow("one kilobyte") << "tr_TR" << qint64(1024) << "1.00 KB";
    QTest::newRow("one and a half") << "tr_TR" << qint64(1536) << "1.50 KB";
    QTest::newRow("one megabyte") << "tr_TR" << qint64(1) * 1024 * 1024 << "1.00 MB";
    QTest::newRow("one gigabyte") << "tr_TR" << qint64(1) * 1024 * 1024 * 1024 << "1.00 GB";
    QTest::newRow("no grouping") << "tr_TR" << qint64(1500) * 1024 * 1024 * 1024 << "1500.00 GB";
}

void TestDocuments::fileSize()
{
    QFETCH(QString, language);
    QFETCH(qint64, size);
    QFETCH(QString, text);
    // Set before formatting and put back to Turkish when the test returns.
    const LanguageGuard guard(language);
    QCOMPARE(formatFileSize(size), text);
}

// A has one file and B has two, so the subtitles of rows 0 and 1 count 1 and 2 items. The English
// guard is made after `format`, and the same Formating object then answers in English, so it reads
// the language at each call.
void TestDocuments::itemCounts()
{
    FileTree tree(QStringLiteral("/corvana/home"));
    tree.replaceAll({entry("filesystem/a", "/corvana/home", "A", true), entry("filesystem/b", "/corvana/home", "B", true),
                     entry("filesystem/c", "/corvana/home/A", "x.pdf", false),
                     entry("filesystem/d", "/corvana/home/B", "y.pdf", false),
                     entry("filesystem/e", "/corvana/home/B", "z.pdf", false)});
    FolderContentsModel model(tree);
    model.setEntries(tree.folder(QStringLiteral("/corvana/home")));
    const auto subtitles = [&model] {
        return QStringList{model.index(0).data(FolderContentsModel::SubtitleRole).toString(),
                           model.index(1).data(FolderContentsModel::SubtitleRole).toString()};
    };
    // Turkish uses the same word for one and for many; English pluralises.
    QCOMPARE(subtitles(), (QStringList{"1 öğe", "2 öğe"}));
    const Formating format;
    QCOMPARE(format.selectedRecords(1), QStringLiteral("1 kayıt seçildi"));
    QCOMPARE(format.contractorCount(2), QStringLiteral("2 Yüklenici"));
    const LanguageGuard english(QStringLiteral("en_US"));
    QCOMPARE(subtitles(), (QStringList{"1 item", "2 items"}));
    QCOMPARE(format.selectedRecords(1), QStringLiteral("1 record selected"));
    QCOMPARE(format.selectedRecords(0), QStringLiteral("0 records selected"));
    QCOMPARE(format.contractorCount(1), QStringLiteral("1 Contractor"));
    QCOMPARE(format.contractorCount(3), QStringLiteral("3 Contractors"));
}

// When the name lacks an extension, the title takes the one at the end of the location's path:
// "ozet" with "rapor.pdf" gives "ozet.pdf". A query after the path and dots in the host are not
// taken as an extension, and a folder's name is shown whole.
void TestDocuments::entryTitle_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("location");
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("title");
    const QString base = QStringLiteral("http://127.0.0.1:8080/files/k3y/");
    QTest::newRow("file keeps its extension") << "rapor.pdf" << base + "rapor.pdf" << false << "rapor.pdf";
    QTest::newRow("renamed without extension") << "ozet" << base + "rapor.pdf" << false << "ozet.pdf";
    QTest::newRow("no extension, dotted host") << "notlar" << base + "notlar" << false << "notlar";
    QTest::newRow("name dots before extension")
        << "v1.2.rapor.xlsx" << base + "v1.2.rapor.xlsx" << false << "v1.2.rapor.xlsx";
    QTest::newRow("query is not the extension") << "a.png" << base + "a.png?x=1.5" << false << "a.png";
    QTest::newRow("dotted folder shows whole") << "2024.01" << QString() << true << "2024.01";
}

// The location is set only when the row gives one, so the folder row leaves it unset.
void TestDocuments::entryTitle()
{
    QFETCH(QString, name);
    QFETCH(QString, location);
    QFETCH(bool, folder);
    QFETCH(QString, title);
    FileSystemModel model;
    model.name = name;
    if (!location.isEmpty())
        model.location = location;
    if (folder)
        model.mimetype = QStringLiteral("inode/directory");
    // The leading :: calls the free function rather than this test slot of the same name.
    QCOMPARE(::entryTitle(model), title);
}

// The root itself gives no crumbs. Each crumb's directory is relative to the root and starts with
// "/", and empty pieces from doubled or trailing slashes are dropped.
void TestDocuments::breadcrumbLinks_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QStringList>("directories");
    QTest::newRow("root") << "/corvana/home" << QStringList() << QStringList();
    QTest::newRow("two levels") << "/corvana/home/A/B" << QStringList{"A", "B"} << QStringList{"/A", "/A/B"};
    QTest::newRow("empty pieces dropped") << "/corvana/home//A/" << QStringList{"A"} << QStringList{"/A"};
}

void TestDocuments::breadcrumbLinks()
{
    QFETCH(QString, path);
    QFETCH(QStringList, names);
    QFETCH(QStringList, directories);
    QStringList gotNames;
    QStringList gotDirectories;
    for (const Breadcrumb &crumb : FileExplorerState::generateBreadcrumbLinks("/corvana/home", path)) {
        gotNames.append(crumb.name);
        gotDirectories.append(crumb.directory);
    }
    QCOMPARE(gotNames, names);
    QCOMPARE(gotDirectories, directories);
}

// Folders first, names by UTF-16 code units; the root's neighbours ("/corvana/homework") and the trash
// are never kept; a move out of the root leaves the tree.
void TestDocuments::treeKeepsViewOrderAndRoot()
{
    const LanguageGuard turkish(QStringLiteral("tr_TR")); // names in its alphabet
    const QString root = QStringLiteral("/corvana/home");
    FileTree tree(root);
    // Entry 6 lies in "/corvana/homework", outside the root, so only six are kept. Entry 7 lies
    // inside alpha, so it counts in size() but not in the root's listing.
    tree.replaceAll({entry("filesystem/1", root, "b.txt", false), entry("filesystem/2", root, "Çanta", true),
                     entry("filesystem/3", root, "A.pdf", false), entry("filesystem/4", root, "alpha", true),
                     entry("filesystem/5", root, "Zeta", true),
                     entry("filesystem/6", "/corvana/homework", "x", false),
                     entry("filesystem/7", root + "/alpha", "iç.txt", false)});
    // Folders come first, then files, each ordered in the Turkish alphabet without regard to case.
    QCOMPARE(namesIn(tree, root), (QStringList{"alpha", "Çanta", "Zeta", "A.pdf", "b.txt"}));
    QCOMPARE(tree.size(), 6);
    QCOMPARE(tree.count(root + "/alpha"), 1);

    // A rename replaces the entry at its new place; the old instance leaves.
    FileTree::Change change = tree.apply(entry("filesystem/1", root, "0.txt", false));
    QCOMPARE(change.oldRow, 4);
    QCOMPARE(change.newRow, 3);
    QCOMPARE(namesIn(tree, root), (QStringList{"alpha", "Çanta", "Zeta", "0.txt", "A.pdf"}));

    // "/corvana" is outside the root, so the entry leaves the tree: its old directory is reported,
    // newRow is -1, and alpha is empty.
    change = tree.apply(entry("filesystem/7", "/corvana", "iç.txt", false));
    QCOMPARE(change.oldDirectory, root + "/alpha");
    QCOMPARE(change.newRow, -1);
    QVERIFY(!tree.byId("filesystem/7"));
    QCOMPARE(tree.count(root + "/alpha"), 0);

    // Zeta was row 2. A move to the trash removes it like a move out of the root.
    change = tree.apply(entry("filesystem/5", FileTree::kTrash, "Zeta", true));
    QCOMPARE(change.oldRow, 2);
    QCOMPARE(namesIn(tree, root), (QStringList{"alpha", "Çanta", "0.txt", "A.pdf"}));
    // An entry outside the root is never added, so the size stays 6 - 2 = 4.
    QCOMPARE(tree.apply(entry("filesystem/8", "/elsewhere", "y", false)).newRow, -1);
    QCOMPARE(tree.size(), 4);

    // Names in the language's alphabet, not by their characters' codes.
    FileTree files(root);
    files.replaceAll(
        {entry("filesystem/11", root, "teklif_kopya.pdf", false),
         entry("filesystem/12", root, "şantiye_notu.txt", false),
         entry("filesystem/13", root, "İnci.txt", false), entry("filesystem/14", root, "Irmak.txt", false),
         entry("filesystem/15", root, "çizim.dwg", false), entry("filesystem/16", root, "Defter", true)});
    QCOMPARE(namesIn(files, root), (QStringList{"Defter", "çizim.dwg", "Irmak.txt", "İnci.txt",
                                                "şantiye_notu.txt", "teklif_kopya.pdf"}));
    // sözleşme sorts after İnci and before şantiye (s before ş), so it lands at row 4.
    QCOMPARE(files.apply(entry("filesystem/17", root, "sözleşme.pdf", false)).newRow, 4);
}
