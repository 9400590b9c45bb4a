/*
 * Tests of the projects page against the fixture's service: ordering and counts, search and
 * filter, visibility by role and assignment, push highlights, the stored sort, archiving through
 * the row menu, export, and opening a project. Each test seeds five projects through a second
 * connection and waits until the program's global project list holds all five, so a page built
 * afterwards starts from them. The local helpers read the page's model as row titles or finds a
 * row by id. The archive test holds the push frames to show that the row leaves only with the
 * push, not with the write's reply. Tests that change roles, user data, texts or the stored sort
 * put them back before they end.
 */
#include "test_projects.h"

#include "projects_fixture.h"

#include "projects/desktop_projects.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_state.h"
#include "projects/project_list_item.h"
#include "projects/projects_list_model.h"
#include "records/project_model.h"
#include "reports/file_download_helper.h"
#include "server/push_channel.h"
#include "shell/controls/custom_confirm_dialog.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/local_db.h"
#include "utils/sort_manager.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Titles as the row item formats them, e.g. "c binası" becomes "C Binası"; the unnamed project
// gives an empty title.
QStringList rowTitles(const DesktopProjects &page)
{
    QStringList titles;
    for (int row = 0; row < page.model()->rowCount(); ++row)
        titles.append(ProjectListItem::title(*page.model()->record(row)));
    return titles;
}

// -1 when the page does not show the project, e.g. after a filter or an archive.
int rowOf(const DesktopProjects &page, const QString &id)
{
    for (int row = 0; row < page.model()->rowCount(); ++row)
        if (page.model()->record(row)->id == id)
            return row;
    return -1;
}

// Three active projects created in the order c, a, b, one passive and, last, one without a name,
// all pushed to the program's list.
QStringList seedProjects(ProjectsFixture &fixture)
{
    QStringList ids;
    const QList<QJsonObject> records{{{"name", "c binası"}, {"owner", "ali"}},
                                     {{"name", "a köprüsü"}},
                                     {{"name", "b yolu"}},
                                     {{"name", "d hangarı"}, {"archived", true}},
                                     {{"owner", "isimsiz"}}};
    for (const QJsonObject &record : records)
        ids.append(fixture.write("projects", record).value("_id").toString());
    // The archived project is counted too: the global list holds all five, whatever the page's
    // filter.
    if (!waitUntil([] { return projectList().value().size() == 5; }))
        qWarning("the seeded projects did not reach the project list");
    return ids;
}

// Makes the project passive (or active again) through its row's menu and returns the dialog.
CustomConfirmDialog *toggleFromMenu(DesktopProjects &page, const QString &id)
{
    // The last action is the one that toggles active and passive; closing the menu first leaves
    // the confirm dialog as the active modal widget, and its OK is pressed at once when it is
    // found.
    QMenu *menu = page.showContextMenu(rowOf(page, id), QPoint(10, 10));
    menu->actions().constLast()->trigger();
    menu->close();
    auto *dialog = qobject_cast<CustomConfirmDialog *>(QApplication::activeModalWidget());
    if (dialog)
        dialog->handleOkButtonClick();
    return dialog;
}

} // namespace

void TestProjects::projectsListAndCounts()
{
    ProjectsFixture fixture;
    seedProjects(fixture);
    DesktopProjects page(fixture.host());
    page.resize(1200, 700);
    page.show();
    // Checks the model's signals and indexes for consistency throughout the test, and reports
    // through QtTest.
    QAbstractItemModelTester tester(page.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Projeler"));
    // The active filter shows four rows, the unnamed one first and then names in ascending order;
    // the passive "d hangarı" is only counted.
    QCOMPARE(rowTitles(page), (QStringList{"", "A Köprüsü", "B Yolu", "C Binası"}));
    QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("4"));
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("1"));
    QCOMPARE(ProjectListItem::owner(*page.model()->record(3)), QStringLiteral("ali"));
    // No ledger entries yet, so the balance is zero in the project's currency.
    QCOMPARE(ProjectListItem::balance(*page.model()->record(3)), QStringLiteral("₺0.00"));

    // A search drops the unnamed project; nothing matching shows the placeholder.
    page.state().search().set("Ü");
    QCOMPARE(rowTitles(page), QStringList{"A Köprüsü"});
    page.state().search().set("zzz");
    QVERIFY(page.noData()->isVisible());
    // Clearing the search brings back all four active rows and the list in place of the
    // placeholder.
    page.searchBar()->clearButton()->click();
    QCOMPARE(page.model()->rowCount(), 4);
    QVERIFY(page.listView()->isVisible());

    page.filterEntry("inactive")->setFocus();
    page.state().filter().set("inactive");
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Pasif Projeler"));
    QVERIFY(page.filterEntry("inactive")->isSelected());
    QCOMPARE(rowTitles(page), QStringList{"D Hangarı"});
    // Opening the menu stores the row's id as menuId, and closing it empties menuId again.
    QMenu *menu = page.showContextMenu(0, QPoint(10, 10));
    QCOMPARE(page.menuId().value(), page.model()->record(0)->id.value_or(QString()));
    // A passive project's menu has two actions: edit and make active.
    QCOMPARE(menu->actions().size(), 2);
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Düzenle"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Aktif Proje Yap"));
    menu->close();
    QCOMPARE(page.menuId().value(), QString());

    // Texts replaced by key reach the title, the new button and the filter's accessible name at
    // once; they are emptied again so later tests read the defaults.
    lang().replaceAll({{"L353", "Passive projects"}, {"L571", "New project"}});
    QCOMPARE(page.titleLabel()->text(), QStringLiteral("Passive projects"));
    QCOMPARE(page.newButton()->text(), QStringLiteral("New project"));
    QCOMPARE(page.filterEntry("inactive")->accessibleName(), QStringLiteral("Passive projects"));
    lang().replaceAll({});
}

// Only a plain user with a non-empty assignment sees a subset; an empty or absent assignment, the
// admin role or the "projects" role all show every active project.
void TestProjects::projectsVisibility_data()
{
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<QJsonValue>("assigned");
    QTest::addColumn<QStringList>("titles");
    const QStringList all{"", "A Köprüsü", "B Yolu", "C Binası"};
    QTest::newRow("assigned two") << QStringList{"user"} << QJsonValue(QJsonArray{1, 2})
                                  << QStringList{"A Köprüsü", "B Yolu"};
    QTest::newRow("empty assignment") << QStringList{"user"} << QJsonValue(QJsonArray{}) << all;
    QTest::newRow("no assignment") << QStringList{"user"} << QJsonValue() << all;
    QTest::newRow("admin") << QStringList{"admin"} << QJsonValue(QJsonArray{1}) << all;
    QTest::newRow("projects key") << QStringList{"projects"} << QJsonValue(QJsonArray{1}) << all;
}

void TestProjects::projectsVisibility()
{
    QFETCH(QStringList, roles);
    QFETCH(QJsonValue, assigned);
    QFETCH(QStringList, titles);
    ProjectsFixture fixture;
    const QStringList ids = seedProjects(fixture);
    // Saved so that later tests keep the manager's roles and user record.
    const QStringList savedRoles = userRoles();
    const QJsonObject savedUser = currentUserData().value();
    setUserRoles(roles);
    QJsonObject user = savedUser;
    // Position 1 is "a köprüsü" and position 2 is "b yolu" in seedProjects' order.
    if (assigned.isArray()) {
        // The array holds positions in the seeded ids.
        QJsonArray projects;
        for (const QJsonValue &position : assigned.toArray())
            projects.append(ids.at(position.toInt()));
        user.insert("projects", projects);
    } else {
        user.remove("projects");
    }
    currentUserData().replaceAll(user);
    {
        DesktopProjects page(fixture.host());
        QCOMPARE(rowTitles(page), titles);
        // The counts cover every project of the company.
        QCOMPARE(page.filterEntry("active")->value(), QStringLiteral("4"));
        QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("1"));
    }
    setUserRoles(savedRoles);
    currentUserData().replaceAll(savedUser);
}

void TestProjects::projectPushHighlightsRow()
{
    ProjectsFixture fixture;
    const QStringList ids = seedProjects(fixture);
    DesktopProjects page(fixture.host());
    page.show();
    // The renamed "a köprüsü" arrives by push as "e köprüsü", so it moves to the end of the name
    // order and is highlighted.
    QJsonObject renamed = fixture.storedRecord(ids.at(1));
    renamed.insert("name", "e köprüsü");
    fixture.write("projects", renamed);
    QTRY_COMPARE(page.state().highlightedId().value(), ids.at(1));
    QCOMPARE(rowTitles(page).constLast(), QStringLiteral("E Köprüsü"));
    // The ripple may still be queued or already running when it is checked.
    QTRY_VERIFY(page.ripple()->isPending(ids.at(1)) || page.ripple()->progress(ids.at(1)));
    // Still highlighted 250 ms before the highlight's time runs out, then cleared once it ends.
    QTest::qWait(DesktopProjectsState::kHighlightMs - 250);
    QCOMPARE(page.state().highlightedId().value(), ids.at(1));
    QTRY_COMPARE(page.state().highlightedId().value(), QString());
}

void TestProjects::projectsStoredSort()
{
    ProjectsFixture fixture;
    seedProjects(fixture);
    // The page reads the stored sort when it is built, so it must be stored first.
    LocalDB::instance().store().setValue(projectListSortKey, int(SortOption::dateNewest));
    {
        DesktopProjects page(fixture.host());
        QCOMPARE(page.sortButton()->current(), SortOption::dateNewest);
        // Newest first gives the reverse of creation: the unnamed project, written last, then b, a
        // and c.
        QCOMPARE(rowTitles(page), (QStringList{"", "B Yolu", "A Köprüsü", "C Binası"}));
        // The sort menu's third action chooses name ascending; mid(1) skips the unnamed row.
        page.sortButton()->sortMenu()->actions().at(2)->trigger();
        QCOMPARE(page.state().currentSort().value(), SortOption::nameAsc);
        QCOMPARE(rowTitles(page).mid(1), (QStringList{"A Köprüsü", "B Yolu", "C Binası"}));
    }
    // Choosing a sort stores it.
    QCOMPARE(LocalDB::instance().store().value(projectListSortKey).toInt(), int(SortOption::nameAsc));
    // Stored once more to show that a new page follows the stored value and not the last page's
    // choice.
    LocalDB::instance().store().setValue(projectListSortKey, int(SortOption::dateNewest));
    DesktopProjects page(fixture.host());
    QCOMPARE(rowTitles(page), (QStringList{"", "B Yolu", "A Köprüsü", "C Binası"}));
    // Removed so later tests get the default sort.
    LocalDB::instance().store().remove(projectListSortKey);
}

void TestProjects::projectArchiveWaitsForPush()
{
    // The proxy lets the recorder see the program's requests.
    ProjectsFixture fixture(true);
    const QStringList ids = seedProjects(fixture);
    DesktopProjects page(fixture.host());
    page.show();
    const QJsonObject before = fixture.storedRecord(ids.at(1));
    fixture.recorder().clear();

    // Holding the frames keeps pushes from the program, so any change in the list can only come
    // from the write's reply.
    socketChannel().holdFrames(true);
    // The dialog deletes itself once closed.
    QPointer<CustomConfirmDialog> dialog = toggleFromMenu(page, ids.at(1));
    QVERIFY(dialog);
    QVERIFY(dialog->findChild<ProjectListItem *>());
    QTRY_VERIFY(!dialog);
    QList<QJsonObject> sent;
    for (const RecordedRequest &request : fixture.recorder().requests())
        if (request.action == "record.new")
            sent.append(request.data);
    QCOMPARE(sent.size(), 1);
    QCOMPARE(sent.first().value("collection").toString(), QStringLiteral("projects"));
    const QJsonObject record = sent.first().value("record").toObject();
    QCOMPARE(record.value("archived"), QJsonValue(true));
    // The archive sends the whole stored record with only "archived" changed; its id, key,
    // revision, name and creation time are sent as stored.
    for (const char *member : {"_id", "_key", "_rev", "name", "created_at"})
        QCOMPARE(record.value(QLatin1String(member)), before.value(QLatin1String(member)));
    QVERIFY(rowOf(page, ids.at(1)) >= 0);

    // With the frames released, the push removes the row and the passive count grows from 1 to 2.
    socketChannel().releaseHeldFrames();
    socketChannel().holdFrames(false);
    QTRY_COMPARE(rowOf(page, ids.at(1)), -1);
    QCOMPARE(page.filterEntry("inactive")->value(), QStringLiteral("2"));

    // A refused write keeps the dialog open.
    fixture.cutOffService();
    page.state().filter().set("inactive");
    dialog = toggleFromMenu(page, ids.at(1));
    QVERIFY(dialog && dialog->isBusy());
    QTRY_VERIFY(!dialog->isBusy());
    QVERIFY(dialog->isVisible());
    dialog->reject();
    QTRY_VERIFY(!dialog);
}

void TestProjects::projectsExportShownList()
{
    ProjectsFixture fixture;
    seedProjects(fixture);
    // A temporary downloads folder receives the export; the file is named after the page's title.
    QTemporaryDir downloads;
    FileDownloadHelper::setDownloadsFolder(downloads.path());
    DesktopProjects page(fixture.host());
    page.state().filter().set("inactive");
    page.exportShown();
    const QString file = QDir(downloads.path()).filePath("Projeler.xlsx");
    QTRY_VERIFY(QFileInfo::exists(file));
    // The workbook's texts: the passive project's, none of the active ones'.
    QProcess unzip;
    unzip.start("unzip", {"-p", file, "xl/sharedStrings.xml"});
    QVERIFY(unzip.waitForFinished());
    const QString strings = QString::fromUtf8(unzip.readAllStandardOutput());
    QVERIFY(strings.contains(QStringLiteral("d hangarı")));
    QVERIFY(!strings.contains(QStringLiteral("köprüsü")));
    // Restores the default downloads folder for later tests.
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
}

void TestProjects::projectTapOpensPage()
{
    ProjectsFixture fixture;
    seedProjects(fixture);
    DesktopProjects page(fixture.host());
    page.show();
    // Row 1 is "A Köprüsü", because the unnamed project takes row 0.
    page.openRow(1);
    DesktopNavigatorController *navigator = page.state().navigator();
    QCOMPARE(navigator->pages().size(), 1);
    QCOMPARE(navigator->pages().at(0).title, QStringLiteral("A Köprüsü"));
    QVERIFY(qobject_cast<DesktopProjectsAccount *>(navigator->pages().at(0).page));
}
