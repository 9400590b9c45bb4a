/*
 * Tests the project's timesheets tab: the figures each row shows, search, texts that follow the
 * language, the context menu by permission, selection mode, and archiving the selected entries.
 * The first tests build the tab straight over a list owned by the test, so a push is simulated by
 * editing that list. The archive tests go through a project page backed by the fixture's service
 * and reach the tab by selecting its "tallet" key. They read what was sent from the fixture's
 * request recorder. Each starts from three stored entries of one employee, all selected unless the
 * test asks otherwise.
 */
#include "test_project_summary.h"

#include "delaying_proxy.h"
#include "projects_fixture.h"
#include "request_recorder.h"
#include "summary_fixture.h"
#include "top_level_widgets.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/project_timesheet_row.h"
#include "projects/project_timesheets_state.h"
#include "projects/project_timesheets_widget.h"
#include "projects/timesheets_list_model.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "server/push_channel.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "tallet/timesheets_delete_dialog.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QAbstractItemModelTester>
#include <QCheckBox>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace {

// Builds an employee record with only an id and a name, which is all the tab needs to show and
// search a name.
std::shared_ptr<EmployeeModel> person(const QString &id, const QString &name)
{
    auto employee = std::make_shared<EmployeeModel>();
    employee->id = id;
    employee->name = name;
    return employee;
}

// Lists the ids of the rows the model shows, in row order, read through IdRole as a view would
// read them.
QStringList timesheetRowIds(const TimesheetsListModel *model)
{
    QStringList ids;
    for (int row = 0; row < model->rowCount(); ++row)
        ids.append(model->data(model->index(row), TimesheetsListModel::IdRole).toString());
    return ids;
}

// The tab over a list of its own, as the page hands it over.
struct TabFixture
{
    // The project is an empty model, and both employees go into the global employee list so
    // entries can be matched to names. Entry a belongs to the first employee, and b and c to the
    // second. Only b's description holds the first employee's name, in upper case, which the
    // search test relies on.
    TabFixture()
    {
        project.set(std::make_shared<ProjectModel>());
        employeeList().replaceAll({person("employees/e1", "ali veli"), person("employees/e2", "can")});
        timesheets.replaceAll({timesheet("ledger/a", "employees/e1", {{"description", "duvar"}}),
                               timesheet("ledger/b", "employees/e2", {{"description", "ALI bey geldi"}}),
                               timesheet("ledger/c", "employees/e2", {{"description", "sıva"}})});
    }
    // The project handed to the tab, and the list the tab shows and follows, standing in for the
    // page's own.
    RecordObservable<ProjectModel> project;
    RecordList<LedgerModel> timesheets;
};

} // namespace

void TestProjectSummary::rowFigures_data()
{
    QTest::addColumn<QJsonObject>("times");
    QTest::addColumn<double>("normal");
    QTest::addColumn<double>("overtime");
    QTest::addColumn<double>("amount");
    QTest::newRow("hours rounded before the amount") << QJsonObject{{"start_time", "08:00"},
                                                                    {"end_time", "17:20"},
                                                                    {"break_time", "01:00"},
                                                                    {"hourly_wage", 100},
                                                                    {"value", 833.33}}
                                                     << 8.33 << 0.0 << 833.33;
    // An end before the start is read as past midnight: 22:00 to 06:00 is 8 hours, 7 after the
    // break.
    QTest::newRow("over midnight") << QJsonObject{{"start_time", "22:00"},
                                                  {"end_time", "06:00"},
                                                  {"break_time", "01:00"},
                                                  {"hourly_wage", 100},
                                                  {"value", 700}}
                                   << 7.0 << 0.0 << 700.0;
    QTest::newRow("equal times") << QJsonObject{{"start_time", "08:00"},
                                                {"end_time", "08:00"},
                                                {"hourly_wage", 100}}
                                 << 0.0 << 0.0 << 0.0;
    // The overtime times count only with is_overtime true; here they add no overtime hours.
    QTest::newRow("overtime without its flag") << QJsonObject{{"start_time", "08:00"},
                                                              {"end_time", "10:00"},
                                                              {"hourly_wage", 100},
                                                              {"is_overtime", false},
                                                              {"overtime_start_time", "18:00"},
                                                              {"overtime_end_time", "21:00"},
                                                              {"overtime_multiplier", 2},
                                                              {"value", 200}}
                                               << 2.0 << 0.0 << 200.0;
    QTest::newRow("overtime with its multiplier") << QJsonObject{{"start_time", "08:00"},
                                                                 {"end_time", "10:00"},
                                                                 {"hourly_wage", 100},
                                                                 {"wage_multiplier", 1.5},
                                                                 {"is_overtime", true},
                                                                 {"overtime_start_time", "18:00"},
                                                                 {"overtime_end_time", "19:10"},
                                                                 {"overtime_multiplier", 2},
                                                                 {"value", 533.33}}
                                                  << 2.0 << 1.17 << 533.33;
    // Without a stored value the amount is 0, though the two hours are still counted.
    QTest::newRow("no wage") << QJsonObject{{"start_time", "08:00"}, {"end_time", "10:00"}} << 2.0 << 0.0
                             << 0.0;
    // The amount is the one stored, even where a time cannot be read.
    QTest::newRow("unreadable end") << QJsonObject{{"start_time", "08:00"},
                                                   {"end_time", "8.00"},
                                                   {"hourly_wage", 100},
                                                   {"value", 50}}
                                    << 0.0 << 0.0 << 50.0;
}

// The amount is compared through Money, so both sides round the same way, and every row expects
// TRY as its currency. The last checks need no row: a 1.0 multiplier gets no tag, and a null
// employee gets the fallback title.
void TestProjectSummary::rowFigures()
{
    QFETCH(QJsonObject, times);
    QFETCH(double, normal);
    QFETCH(double, overtime);
    QFETCH(double, amount);
    const ProjectTimesheetRow::Figures figures =
        ProjectTimesheetRow::figures(*timesheet("ledger/t", "employees/e1", times));
    QCOMPARE(figures.normalHours, normal);
    QCOMPARE(figures.overtimeHours, overtime);
    QCOMPARE(figures.amount, Money::fromDouble(amount));
    QCOMPARE(figures.currency, QStringLiteral("TRY"));
    QCOMPARE(ProjectTimesheetRow::multiplierTag(1.5), QStringLiteral("x1.5"));
    QCOMPARE(ProjectTimesheetRow::multiplierTag(1.0), QString());
    QCOMPARE(ProjectTimesheetRow::title(nullptr), QStringLiteral("İsimsiz Personel"));
}

// The tester checks the model's signals and indexes on every change from here on, so each filter
// and list change below is also a model consistency check.
void TestProjectSummary::tabSearch()
{
    TabFixture data;
    ProjectTimesheetsWidget tab(data.project, data.timesheets);
    QAbstractItemModelTester tester(tab.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    QCOMPARE(tab.title()->text(), QStringLiteral("Talletlar"));
    QCOMPARE(timesheetRowIds(tab.model()), (QStringList{"ledger/a", "ledger/b", "ledger/c"}));

    // The name and the description, in any case.
    tab.searchBar()->toggle();
    // Matches a on its employee's name and b on its description, whose upper case letters do not
    // stop the match.
    typeText(tab.searchBar()->field(), "ali");
    QCOMPARE(timesheetRowIds(tab.model()), (QStringList{"ledger/a", "ledger/b"}));
    // A second tester joins while the rows are filtered and checks the model from that state on.
    QAbstractItemModelTester foundTester(tab.model(), QAbstractItemModelTester::FailureReportingMode::QtTest);

    // A pushed entry shows once the text changes; until then the rows stay as found.
    data.timesheets.append(timesheet("ledger/d", "employees/e1"));
    QCOMPARE(timesheetRowIds(tab.model()), (QStringList{"ledger/a", "ledger/b"}));
    // Deleting a letter changes the text, so the filter runs again over the list, which now holds
    // d, whose employee's name matches.
    tab.searchBar()->field()->backspace();
    QCOMPARE(timesheetRowIds(tab.model()), (QStringList{"ledger/a", "ledger/b", "ledger/d"}));
    typeText(tab.searchBar()->field(), "xyz");
    // With no match the no-data view shows in place of the list.
    QVERIFY(tab.noData()->isVisibleTo(&tab));

    // Without a text the page's own list shows, and follows it again.
    tab.searchBar()->clearButton()->click();
    // Four rows: the three first entries and the pushed one.
    QCOMPARE(timesheetRowIds(tab.model()).size(), 4);
    data.timesheets.removeAt(0);
    QCOMPARE(timesheetRowIds(tab.model()), (QStringList{"ledger/b", "ledger/c", "ledger/d"}));
}

// Replacing the language table changes texts already on screen: the title, the count with its
// singular form for one entry, and the search placeholder. An empty table brings back the built-in
// texts.
void TestProjectSummary::tabTextsFollowLanguage()
{
    TabFixture data;
    ProjectTimesheetsWidget tab(data.project, data.timesheets);
    // Selection mode starts first so the selection text holds a count of one when the language
    // changes.
    tab.state().startSelectionMode("ledger/a");
    lang().replaceAll({{"L431", "Timesheets"}, {"L610", "{0} entries selected"}, {"L803", "{0} entry selected"}, {"L374", "Search"}});
    QCOMPARE(tab.title()->text(), QStringLiteral("Timesheets"));
    QCOMPARE(tab.selectionText()->text(), QStringLiteral("1 entry selected"));
    QCOMPARE(tab.searchBar()->field()->placeholderText(), QStringLiteral("Search"));
    lang().replaceAll({});
    QCOMPARE(tab.title()->text(), QStringLiteral("Talletlar"));
}

// Before any roles are set both entries show. Roles without the rights show none, and the delete
// right alone shows only Sil.
void TestProjectSummary::tabMenuFollowsPermissions()
{
    TabFixture data;
    ProjectTimesheetsWidget tab(data.project, data.timesheets);

    QMenu *menu = tab.showContextMenu(0, QPoint(10, 10));
    QVERIFY(menu);
    QCOMPARE(visibleEntries(menu), (QStringList{"Düzenle", "Sil"}));
    menu->close();

    // Even a menu with no visible entries is still returned, so the next line does not fail on
    // null.
    setUserRoles({"x"});
    menu = tab.showContextMenu(0, QPoint(10, 10));
    QVERIFY(visibleEntries(menu).isEmpty());
    menu->close();
    setUserRoles({"accounting_delete_records"});
    menu = tab.showContextMenu(0, QPoint(10, 10));
    QCOMPARE(visibleEntries(menu), QStringList{"Sil"});

    // "Sil" starts the selection with its row; no menu opens in selection mode.
    menu->actions().constLast()->trigger();
    menu->close();
    QVERIFY(tab.state().selectionMode().value());
    QCOMPARE(tab.state().selectedIds().value(), QSet<QString>{"ledger/a"});
    QVERIFY(!tab.showContextMenu(1, QPoint(10, 10)));

    // The rights taken away in selection mode: the dialog's "Sil" stays disabled.
    setUserRoles({"x"});
    TimesheetsDeleteDialog *dialog = tab.deleteSelectedTimesheets();
    QVERIFY(dialog);
    QVERIFY(!dialog->deleteButton()->isEnabled());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Seçili Talletları Sil"));
    dialog->reject();
}

// Selection mode swaps the search bar for the select-all box and the count. The delete button is
// enabled only while something is selected.
void TestProjectSummary::tabSelection()
{
    TabFixture data;
    ProjectTimesheetsWidget tab(data.project, data.timesheets);
    ProjectTimesheetsState &state = tab.state();
    QVERIFY(!tab.selectAllBox()->isVisibleTo(&tab));

    state.startSelectionMode("ledger/a");
    QVERIFY(tab.selectAllBox()->isVisibleTo(&tab));
    QVERIFY(!tab.searchBar()->isVisibleTo(&tab));
    QCOMPARE(tab.selectionText()->text(), QStringLiteral("1 kayıt seçildi"));
    QVERIFY(tab.deleteButton()->isEnabled());
    QVERIFY(!tab.selectAllBox()->isChecked());

    // A tap toggles in selection mode.
    tab.tap(1);
    QCOMPARE(state.selectedIds().value(), (QSet<QString>{"ledger/a", "ledger/b"}));
    // With two of three selected, the box selects every shown entry.
    tab.selectAllBox()->click();
    QCOMPARE(state.selectedIds().value().size(), 3);
    QVERIFY(tab.selectAllBox()->isChecked());

    // With every shown entry selected the box empties the selection and the mode stays.
    tab.selectAllBox()->click();
    QVERIFY(state.selectedIds().value().isEmpty());
    QVERIFY(state.selectionMode().value());
    QCOMPARE(tab.selectionText()->text(), QStringLiteral("0 kayıt seçildi"));
    QVERIFY(!tab.deleteButton()->isEnabled());

    // Unticking the only selected row ends the mode; close ends it too.
    tab.tap(2);
    tab.tap(2);
    // The first tap on c selected it as the only entry and the second unticked it. Unlike the box,
    // emptying the selection this way ends the mode and brings back the search bar.
    QVERIFY(!state.selectionMode().value());
    QVERIFY(tab.searchBar()->isVisibleTo(&tab));
    state.startSelectionMode("ledger/c");
    // The close button ends the mode and empties the selection as well.
    tab.closeButton()->click();
    QVERIFY(!state.selectionMode().value());
    QVERIFY(state.selectedIds().value().isEmpty());
}

namespace {

// The project page of a stored project with three timesheet entries, on its timesheets tab with
// every entry selected.
struct ArchiveFixture
{
    // Writes the project, an account under the claims key, one employee and three entries from
    // that employee to the claims account. The entries are 86,400,000 ms apart, one per day. Each
    // is tagged tallet and carries a per-employee wage and value. The page is built last, so its
    // first load finds all three.
    ArchiveFixture() : fixture(true)
    {
        project = fixture.addProject("köprü");
        const QString p = *project->id;
        fixture.seed({{"_id", "accounts/claims"}, {"_key", "claims"}, {"name", "claims"}});
        const QString employee = fixture.write("employees", {{"name", "ali veli"}}).value("_id").toString();
        for (int day = 1; day <= 3; ++day) {
            fixture.write("ledger",
                          {{"_from", employee},
                           {"_to", "accounts/claims"},
                           {"project_link_id", p},
                           {"currency", "TRY"},
                           {"start_time", "08:00"},
                           {"end_time", "17:00"},
                           {"tags", QJsonArray{"tallet"}}},
                          {{"date", QJsonArray{1709251200000.0 + day * 86400000.0}},
                           {"_employees", QJsonArray{QJsonObject{
                                              {"_from", employee}, {"hourly_wage", 100}, {"value", 900}}}}});
        }
        page = std::make_unique<DesktopProjectsAccount>(project, nullptr, fixture.host());
    }

    // Waits until the page has loaded all three entries, then switches to the tallet tab and
    // starts selection mode with the first row. It returns null if the wait times out or the tab
    // content is not the timesheets widget. With selectAll the box is clicked once, which, with
    // one of three selected, selects all three.
    ProjectTimesheetsWidget *openTab(bool selectAll = true)
    {
        if (!QTest::qWaitFor(
                [&] { return !page->state().loading().value() && page->state().timesheets().size() == 3; }))
            return nullptr;
        page->state().selectedTab().set("tallet");
        auto *tab = qobject_cast<ProjectTimesheetsWidget *>(page->tabContent());
        if (!tab)
            return nullptr;
        tab->state().startSelectionMode(tab->model()->record(0)->id.toString());
        if (selectAll)
            tab->selectAllBox()->click();
        return tab;
    }

    ProjectsFixture fixture;
    std::shared_ptr<ProjectModel> project;
    std::unique_ptr<DesktopProjectsAccount> page;
};

} // namespace

void TestProjectSummary::tabArchivesSelection()
{
    ArchiveFixture data;
    ProjectTimesheetsWidget *tab = data.openTab();
    QVERIFY(tab);
    const QSet<QString> selected = tab->state().selectedIds().value();
    QCOMPARE(selected.size(), 3);

    // The recorder is cleared after loading, so the archive the dialog sends is the only recorded
    // action.
    data.fixture.recorder().clear();
    TimesheetsDeleteDialog *dialog = tab->deleteSelectedTimesheets();
    QVERIFY(dialog);
    // The dialog's second label holds the question with the count of selected entries.
    QCOMPARE(dialog->findChildren<QLabel *>().at(1)->text(),
             QStringLiteral("3 talletı silmek istediğinizden emin misiniz?"));
    // The guarded pointer turns null once the dialog is gone, which the next check waits for.
    QPointer<TimesheetsDeleteDialog> open(dialog);
    dialog->deleteButton()->click();
    QTRY_VERIFY(!open);
    QVERIFY(!tab->state().selectionMode().value());
    QVERIFY(tab->state().selectedIds().value().isEmpty());
    QCOMPARE(data.fixture.recorder().actions(), QStringList{"ledger.archive"});
    // The sent ids are compared as a set, so their order in the request does not matter.
    QSet<QString> sent;
    for (const QJsonValue &id : data.fixture.recorder().requests().at(0).data.value("ids").toArray())
        sent.insert(id.toString());
    QCOMPARE(sent, selected);

    // The rows go with the pushes.
    QTRY_COMPARE(tab->model()->rowCount(), 0);
    // With every row archived, the no-data view takes the list's place.
    QVERIFY(tab->noData()->isVisibleTo(tab));
}

// Two moments for the drop: with the dialog only open, and with its archive request held by the
// proxy after the click.
void TestProjectSummary::tabKeepsItsStateThroughAReconnection_data()
{
    QTest::addColumn<bool>("archiving");
    QTest::newRow("delete dialog open") << false;
    QTest::newRow("archive on its way") << true;
}

// After the push channel drops and the lists reload, the same tab widget, its search text, its
// selection and the open dialog must still be in place. The delete must then run exactly once.
void TestProjectSummary::tabKeepsItsStateThroughAReconnection()
{
    QFETCH(bool, archiving);
    ArchiveFixture data;
    ProjectTimesheetsWidget *tab = data.openTab(false);
    QVERIFY(tab);
    const QPointer<ProjectTimesheetsWidget> shown(tab);
    // A search, then one entry selected and its delete asked for.
    tab->state().cancelSelection();
    tab->searchBar()->toggle();
    typeText(tab->searchBar()->field(), "veli");
    // All three entries belong to the one employee whose name holds the text, so the search keeps
    // every row and record(1) exists.
    const QString chosen = tab->model()->record(1)->id.toString();
    tab->state().startSelectionMode(chosen);
    const QPointer<TimesheetsDeleteDialog> dialog(tab->deleteSelectedTimesheets());
    QVERIFY(dialog);
    if (archiving) {
        // The proxy holds the archive request, so it is still on its way when the channel drops.
        // heldCount confirms that it was sent.
        data.fixture.proxy().holdAction("ledger.archive");
        dialog->deleteButton()->click();
        QTRY_COMPARE(data.fixture.proxy().heldCount(), 1);
    }

    // The page loads its lists again after the push channel is back.
    QSignalSpy reloaded(&socketChannel(), &PushChannel::listsReloaded);
    // Dropping the channel makes the page load its lists again, which the spy counts.
    data.fixture.dropPushChannel();
    QTRY_COMPARE(reloaded.size(), 1);
    QTRY_VERIFY(!data.page->state().loading().value());
    // The guarded pointer shows the tab was not destroyed, and tabContent shows the page still
    // shows that same widget.
    QVERIFY(shown);
    QCOMPARE(data.page->tabContent(), shown.data());
    QVERIFY(!tab->isHidden());
    QCOMPARE(tab->searchBar()->field()->text(), QStringLiteral("veli"));
    QCOMPARE(tab->state().selectedIds().value(), QSet<QString>{chosen});
    QVERIFY(dialog);

    // The delete goes on, and the dialog closes once it has ended.
    if (archiving)
        data.fixture.proxy().releaseAll();
    else
        dialog->deleteButton()->click();
    QTRY_VERIFY(!dialog);
    QVERIFY(!tab->state().selectionMode().value());
    const QList<RecordedRequest> archives = data.fixture.recorder().requests();
    // One archive request in all, so neither the reload nor the held request led to a second one.
    QCOMPARE(std::count_if(archives.cbegin(), archives.cend(),
                           [](const RecordedRequest &r) { return r.action == u"ledger.archive"; }),
             1);
    // The page's list drops from three to two once the archived entry has gone.
    QTRY_COMPARE(data.page->state().timesheets().size(), 2);
}

// With the service cut off, the dialog still closes within 15 s, and selection mode ends with an
// empty selection. After a short wait all three rows are still shown.
void TestProjectSummary::tabArchiveWithServiceStopped()
{
    ArchiveFixture data;
    ProjectTimesheetsWidget *tab = data.openTab();
    QVERIFY(tab);
    data.fixture.cutOffService();
    QPointer<TimesheetsDeleteDialog> dialog(tab->deleteSelectedTimesheets());
    dialog->deleteButton()->click();
    QTRY_VERIFY_WITH_TIMEOUT(!dialog, 15000);
    QVERIFY(!tab->state().selectionMode().value());
    QVERIFY(tab->state().selectedIds().value().isEmpty());
    QTest::qWait(200);
    QCOMPARE(tab->model()->rowCount(), 3);
}
