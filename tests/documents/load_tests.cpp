#include "documents_fixture.h"
#include "test_documents.h"
#include "utils/app_locale.h"

#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "documents/folder_contents_model.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "records/file_system_model.h"
#include "records/project_model.h"
#include "server/push_channel.h"
#include "utils/global_state.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

void TestDocuments::startCreatesRootThenLists_data()
{
    QTest::addColumn<QString>("directory");
    QTest::addColumn<QString>("first");
    QTest::addColumn<QString>("second");
    QTest::addColumn<QString>("root");
    QTest::newRow("documents root") << QString() << "corvana"
                                    << "home"
                                    << "/corvana/home";
    QTest::newRow("employee folder") << "/employees/k42"
                                     << "employees"
                                     << "k42"
                                     << "/employees/k42";
}

// The second level is made only after the first has been answered; one recursive listing runs
// meanwhile. Nothing is sent before the explorer is shown.
void TestDocuments::startCreatesRootThenLists()
{
    QFETCH(QString, directory);
    QFETCH(QString, first);
    QFETCH(QString, second);
    QFETCH(QString, root);
    DocumentsFixture fixture;
    fixture.proxy().holdAction(QStringLiteral("fs.mkdir"));

    auto *explorer = new FileExplorer(directory);
    QTest::qWait(50);
    QVERIFY(fixture.recorder().requests().isEmpty());
    explorer->show();
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    QTRY_COMPARE(fixture.requestsOf("fs.ls").size(), 1);
    QTest::qWait(100);
    QCOMPARE(fixture.requestsOf("fs.mkdir").size(), 1);
    QCOMPARE(fixture.requestsOf("fs.mkdir").at(0).data, (QJsonObject{{"directory", "/"}, {"name", first}}));
    QCOMPARE(fixture.requestsOf("fs.ls").at(0).data,
             (QJsonObject{{"directory", root}, {"recursive", "true"}}));

    fixture.proxy().release(0);
    QTRY_COMPARE(fixture.requestsOf("fs.mkdir").size(), 2);
    QCOMPARE(fixture.requestsOf("fs.mkdir").at(1).data,
             (QJsonObject{{"directory", "/" + first}, {"name", second}}));
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!explorer->state().isListing());
    // The second folder comes to exist on the service (its reply may still be on the way); nothing
    // more is sent.
    QJsonArray listed;
    QTRY_COMPARE((listed = fixture.writer().listAll("fs.ls", {{"directory", "/" + first}})).size(), 1);
    QCOMPARE(listed.at(0).toObject().value("name").toString(), second);
    QCOMPARE(fixture.requestsOf("fs.ls").size(), 1);
    QVERIFY(fixture.notifier().errors.isEmpty());
}

// Listed in pages of two: folders first, names by code units; counts and glyphs of folders; files by
// their size; dotted names as they are.
void TestDocuments::listingShowsRowsInViewOrder()
{
    DocumentsFixture fixture([](Config &config) { config.pageSize = 2; });
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root);
    for (const char *folder : {"Zeta", "alpha", "Çanta", "2024.01"})
        fixture.mkdir(root, folder);
    fixture.putFile(root, "b.txt", QByteArray(1536, 'b'));
    fixture.putFile(root, "A.pdf", QByteArray(10, 'a'));
    fixture.putFile(root, "notlar", QByteArray());
    for (const char *file : {"1.txt", "2.txt", "3.txt"})
        fixture.putFile(root + "/alpha", file, "x");
    fixture.mkdir(root + "/alpha", "alt");
    fixture.putFile(root + "/alpha/alt", "derin.txt", "x");
    fixture.putFile("/corvana", "disarida.txt", "x");

    AppLocale::selectLanguage(QStringLiteral("tr_TR")); // names in its alphabet
    FileExplorer *explorer = fixture.showExplorer();
    QCOMPARE(titlesOf(explorer),
             (QStringList{"2024.01", "alpha", "Çanta", "Zeta", "A.pdf", "b.txt", "notlar"}));
    QCOMPARE(subtitlesOf(explorer), (QStringList{"", "4 öğe", "", "", "10 bayt", "1.50 KB", "0 bayt"}));
    const FolderContentsModel &model = explorer->state().folderContents();
    QCOMPARE(model.index(3).data(FolderContentsModel::IsOpenFolderRole).toBool(), false);
    QCOMPARE(model.index(1).data(FolderContentsModel::IsOpenFolderRole).toBool(), true);
    QCOMPARE(model.index(1).data(FolderContentsModel::ColorRole).value<QColor>(), QColor(0xFFC107));
    QCOMPARE(explorer->state().tree().size(), 12);
    QCOMPARE(explorer->state().selectedIndex().value(), -1);
    QCOMPARE(explorer->state().breadcrumbs().value(), QList<Breadcrumb>());
    QVERIFY(!fixture.requestsOf("cursor.next").isEmpty()); // the listing came in several pages
}

// A record the client cannot read spoils the listing: the unknown-error toast, an empty explorer that
// still follows pushes.
void TestDocuments::unreadableRecordLeavesEmptyExplorer()
{
    DocumentsFixture fixture;
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root);
    fixture.putFile(root, "iyi.txt", "x");
    fixture.service().seed(fixture.service().company().domain, {{"_id", "filesystem/bozuk"},
                                                                {"_key", "bozuk"},
                                                                {"name", "bozuk.txt"},
                                                                {"directory", root},
                                                                {"mimetype", "text/plain"},
                                                                {"createdAt", "dün"}});

    FileExplorer *explorer = fixture.showExplorer();
    QTRY_COMPARE(fixture.notifier().errors.size(), 1);
    QCOMPARE(fixture.notifier().errors.at(0).title, QStringLiteral("Oops!"));
    QCOMPARE(fixture.notifier().errors.at(0).message, QStringLiteral("Bilinmeyen bir hata oluştu."));
    QVERIFY(titlesOf(explorer).isEmpty());

    fixture.putFile(root, "yeni.txt", "x");
    QTRY_COMPARE(titlesOf(explorer), QStringList{"yeni.txt"});
}

// A root the service refuses: its toasts, an empty list, a usable explorer.
void TestDocuments::refusedRootGivesEmptyExplorer()
{
    DocumentsFixture fixture;
    FileExplorer *explorer = fixture.showExplorer(QStringLiteral("/_trash/x"));
    QTRY_VERIFY(!fixture.notifier().errors.isEmpty());
    for (const RecordingNotifier::Toast &toast : fixture.notifier().errors)
        QCOMPARE(toast.errorCode, QStringLiteral("bad_request"));
    QCOMPARE(fixture.requestsOf("fs.mkdir").size(), 1);
    QVERIFY(titlesOf(explorer).isEmpty());
    QVERIFY(!explorer->state().isListing());
    QVERIFY(explorer->uploadButton()->isEnabled());
}

// A file written while the listing's reply is held is shown once the reply has arrived, although the
// listing itself does not hold it.
void TestDocuments::pushDuringListingShownAfterIt()
{
    DocumentsFixture fixture;
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root);
    fixture.putFile(root, "eski.txt", "x");
    QVERIFY(fixture.waitForPushes());
    fixture.proxy().holdAction(QStringLiteral("fs.ls"));

    auto *explorer = new FileExplorer();
    explorer->show();
    QTRY_COMPARE(fixture.proxy().heldCount(), 1);
    const QString id = fixture.putFile(root, "yeni.txt", "x").value("_id").toString();
    QTRY_VERIFY(fixture.heard().has(id));
    QVERIFY(explorer->state().isListing());
    QVERIFY(titlesOf(explorer).isEmpty());

    fixture.proxy().releaseAll();
    QTRY_COMPARE(titlesOf(explorer), (QStringList{"eski.txt", "yeni.txt"}));
    QCOMPARE(explorer->state().highlightedId().value(), id);
}

// Once the push channel has reconnected and reloaded the lists, a shown explorer lists its tree again
// (an entry stored meanwhile without a push appears); one never shown sends nothing.
void TestDocuments::listsAgainAfterReconnection()
{
    DocumentsFixture fixture;
    const QString root = QStringLiteral("/corvana/home");
    fixture.makePath(root);
    FileExplorer *shown = fixture.showExplorer();
    FileExplorer hidden;
    fixture.service().seed(fixture.service().company().domain,
                           {{"_id", "filesystem/sessiz"},
                            {"_key", "sessiz"},
                            {"name", "sessiz.txt"},
                            {"directory", root},
                            {"mimetype", "text/plain"},
                            {"location", "http://127.0.0.1/files/s/sessiz.txt"}});
    QVERIFY(titlesOf(shown).isEmpty());

    emit socketChannel().listsReloaded();
    QTRY_COMPARE(titlesOf(shown), QStringList{"sessiz.txt"});
    QCOMPARE(fixture.requestsOf("fs.ls").size(), 2);
    QVERIFY(!hidden.state().isStarted());
}

// The project page's files tab is an explorer of "/" followed by the project's "_id".
void TestDocuments::projectPageShowsItsFolder()
{
    DocumentsFixture fixture;
    const QJsonObject stored =
        fixture.writer()
            .run("record.new", {{"collection", "projects"}, {"record", QJsonObject{{"name", "Köprü"}}}})
            .object();
    auto project = std::make_shared<ProjectModel>(ProjectModel::fromJson(stored));
    QVERIFY(project->id);
    deviceType().set(DeviceType::desktop);
    const auto phoneAgain = qScopeGuard([] { deviceType().set(DeviceType::mobile); });
    QWidget host;
    host.resize(900, 600);
    DesktopProjectsAccount page(project, nullptr, &host);
    host.show();
    QTRY_VERIFY(!page.state().loading().value());
    page.state().selectedTab().set("files");
    auto *explorer = qobject_cast<FileExplorer *>(page.tabContent());
    QVERIFY(explorer);
    QCOMPARE(explorer->state().directory(), "/" + *project->id);
    QTRY_COMPARE(fixture.requestsOf("fs.mkdir").size(), 2);
    QCOMPARE(fixture.requestsOf("fs.mkdir").at(1).data,
             (QJsonObject{{"directory", "/projects"}, {"name", *project->key}}));
    QTRY_VERIFY(!explorer->state().isListing());
    QVERIFY(fixture.notifier().errors.isEmpty());
}
