/*
 * Tests the project account page (DesktopProjectsAccount) and its profile widget against the
 * fixture's service. The page starts loading its lists when constructed and reports
 * state().loading() until the loads end. After that it keeps the lists current from pushes
 * delivered through global change observables. Tests seed or write records and poll the state's
 * lists with QTRY macros. The cases cover which records each list keeps on load, pushes per table,
 * a push held while loads are pending, a reload after reconnection, a refused collection, the
 * archived display, listener removal on destruction, profile rows and language-driven texts.
 */
#include "test_projects.h"

#include "heard_changes.h"

#include "projects_fixture.h"

#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"

#include "project_widgets/tasks_list_model.h"
#include "project_widgets/tasks_widget.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/project_add.h"
#include "projects/project_profile_widget.h"
#include "server/load_push_queue.h"
#include "server/push_channel.h"
#include "shell/controls/no_data.h"
#include "shell/forms/form_field.h"
#include "shell/navigator/navigator_menu.h"
#include "utils/app_locale.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace {

// Builds a ledger record. _key is the part of the id after the first slash, so "ledger/pay" gives
// "pay". Every record is worth 10 TRY, and project_link_id is added only when given. Callers pass
// small dates, such as 1000 and 2000, to control ordering.
QJsonObject ledger(const QString &id, const QString &from, const QString &to, const QStringList &tags,
                   const QString &projectLink = {}, double date = 1765000000000.0)
{
    QJsonObject record{{"_id", id},     {"_key", id.section(u'/', 1)},
                       {"_from", from}, {"_to", to},
                       {"value", 10.0}, {"currency", "TRY"},
                       {"date", date},  {"tags", QJsonArray::fromStringList(tags)}};
    if (!projectLink.isEmpty())
        record.insert("project_link_id", projectLink);
    return record;
}
// Lets a test count the listeners of a global observable.
struct ListenerCount : ObservableBase
{
    // receivers() is a protected QObject member, so the derived struct exposes the number of
    // connections to the observable's changed() signal.
    static int of(ObservableBase &observable)
    {
        return static_cast<ListenerCount &>(observable).receivers(SIGNAL(changed()));
    }
};

} // namespace

// Seeds tasks, ledger entries, a contractor link and proposals for one project, then checks which
// records each list keeps after loading. Archived tasks and proposals are left out, as is the
// contractor-type task t2. Ledger entries are split by tag and direction: a payment goes from the
// project, an expense goes to it, and timesheets are tagged entries.
void TestProjects::pageFillsItsLists()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    const QString p = *project->id;
    fixture.seed(
        {{"_id", "task/t1"}, {"_key", "t1"}, {"project_id", p}, {"type", "project"}, {"name", "sıva"}});
    fixture.seed({{"_id", "task/t2"},
                  {"_key", "t2"},
                  {"project_id", p},
                  {"type", "contractor"},
                  {"project_contractor_id", "project_contractors/l1"}});
    fixture.seed(
        {{"_id", "task/t3"}, {"_key", "t3"}, {"project_id", p}, {"type", "project"}, {"archived", true}});
    fixture.seed(ledger("ledger/pay", p, "accounts/a1", {"payment"}));
    fixture.seed(ledger("ledger/exp", "accounts/a1", p, {"expense", "yemek"}, p));
    fixture.seed(ledger("ledger/old", "employees/e1", "accounts/claims", {"tallet"}, p, 1000));
    fixture.seed(ledger("ledger/new", "employees/e1", "accounts/claims", {"tallet"}, p, 2000));
    fixture.seed({{"_id", "project_contractors/l1"},
                  {"_key", "l1"},
                  {"project_id", p},
                  {"contractor_id", "contractors/c1"}});
    fixture.seed({{"_id", "proposals/o1"}, {"_key", "o1"}, {"project_id", p}, {"name", "teklif"}});
    fixture.seed({{"_id", "proposals/o2"}, {"_key", "o2"}, {"project_id", p}, {"archived", true}});

    DesktopProjectsAccount page(project, nullptr, fixture.host());
    // Right after construction the page is loading and has no tab content. Both change only when
    // the loads end.
    QVERIFY(page.state().loading().value());
    QVERIFY(!page.tabContent());
    QTRY_VERIFY(!page.state().loading().value());
    DesktopProjectsAccountState &state = page.state();
    QCOMPARE(recordIds(state.tasks()), QStringList{"task/t1"});
    QCOMPARE(recordIds(state.payments()), QStringList{"ledger/pay"});
    QCOMPARE(recordIds(state.expenses()), QStringList{"ledger/exp"});
    // Timesheets are ordered newest first, so the entry dated 2000 comes before the one dated
    // 1000.
    QCOMPARE(recordIds(state.timesheets()), (QStringList{"ledger/new", "ledger/old"}));
    QCOMPARE(recordIds(state.contractorLinks()), QStringList{"project_contractors/l1"});
    QCOMPARE(recordIds(state.proposals()), QStringList{"proposals/o1"});

    // The menu starts on the summary; the tasks tab shows the page's own list.
    QVERIFY(page.menuEntry("summary")->isSelected());
    QVERIFY(page.summaryButton()->isEnabled());
    QCOMPARE(page.summaryButton()->text(), QStringLiteral("Hesap Özeti Al"));
    page.menuEntry("tasks")->setFocus();
    state.selectedTab().set("tasks");
    QVERIFY(page.menuEntry("tasks")->isSelected());
    auto *tasks = qobject_cast<TasksWidget *>(page.tabContent());
    QVERIFY(tasks);
    QCOMPARE(tasks->model()->rowCount(), 1);
    // Emptying the state's task list makes the open tab show its no-data widget, so the tab
    // follows the list live.
    state.tasks().replaceAll({});
    QVERIFY(tasks->noData()->isVisibleTo(tasks));
}

// After the page has loaded, writes to each table must arrive as pushes in the matching list. The
// test covers adding, replacing in place and removing on archive, and checks that records the page
// filters out stay out.
void TestProjects::pushesLandByTable()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    const QString p = *project->id;
    fixture.seed({{"_id", "accounts/claims"}, {"_key", "claims"}, {"name", "claims"}});
    const QString employee = fixture.write("employees", {{"name", "ali"}}).value("_id").toString();
    const QString account = fixture.write("accounts", {{"name", "kasa"}}).value("_id").toString();
    const QString link =
        fixture.write("project_contractors", {{"project_id", p}, {"contractor_id", "contractors/x"}})
            .value("_id")
            .toString();
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    DesktopProjectsAccountState &state = page.state();
    // Waits until the link written before construction is in the list, so the later pushes about
    // it have an element to replace.
    QTRY_COMPARE(state.contractorLinks().size(), 1);
    const QJsonObject day{{"date", QJsonArray{1765000000000.0}}};

    const QString payment = fixture.addPayment(p, 20, "TRY").value("_id").toString();
    QTRY_COMPARE(recordIds(state.payments()), QStringList{payment});

    const QString expense = fixture
                                .write("ledger",
                                       {{"_from", account},
                                        {"_to", p},
                                        {"value", 5.0},
                                        {"currency", "TRY"},
                                        {"project_link_id", p},
                                        {"tags", QJsonArray{"expense", "yakit"}}},
                                       day)
                                .value("_id")
                                .toString();
    QTRY_COMPARE(recordIds(state.expenses()), QStringList{expense});
    // The expense carries project_link_id but lacks the timesheet tag, so it lands only in
    // expenses.
    QVERIFY(state.timesheets().isEmpty());

    const QString entry = fixture
                              .write("ledger",
                                     {{"_from", employee},
                                      {"_to", "accounts/claims"},
                                      {"value", 100.0},
                                      {"currency", "TRY"},
                                      {"project_link_id", p},
                                      {"tags", QJsonArray{"tallet"}}},
                                     day)
                              .value("_id")
                              .toString();
    QTRY_COMPARE(recordIds(state.timesheets()), QStringList{entry});
    // Archiving through the service action pushes a change that removes the entry from the list.
    fixture.run("ledger.archive", {{"ids", QJsonArray{entry}}});
    QTRY_VERIFY(state.timesheets().isEmpty());

    // A link's work item and an archived proposal the page does not hold stay out; then a proposal
    // that arrives after them shows that both had been handled.
    fixture.write(
        "task", {{"project_id", p}, {"type", "contractor"}, {"project_contractor_id", link}, {"name", "x"}});
    fixture.write("proposals", {{"project_id", p}, {"name", "eski"}, {"archived", true}});
    const QString proposal =
        fixture.write("proposals", {{"project_id", p}, {"name", "yeni"}}).value("_id").toString();
    QTRY_COMPARE(recordIds(state.proposals()), QStringList{proposal});
    QVERIFY(state.tasks().isEmpty());

    // A changed link replaces its element; an archived one leaves.
    fixture.write(
        "project_contractors",
        {{"_id", link}, {"project_id", p}, {"contractor_id", "contractors/x"}, {"description", "yeni"}});
    // The list still holds one element, now with the new description, so a push for a known id
    // replaces the element rather than adding a second one.
    QTRY_COMPARE(state.contractorLinks().at(0)->description, std::optional<QString>("yeni"));
    fixture.write("project_contractors",
                  {{"_id", link}, {"project_id", p}, {"contractor_id", "contractors/x"}, {"archived", true}});
    QTRY_VERIFY(state.contractorLinks().isEmpty());
}

// Holds every collection.filter action so the page's loads stay pending. It then checks that a
// push arriving meanwhile waits in the state's queue and is applied once the loads finish.
void TestProjects::pushDuringLoadWaitsForIt()
{
    ProjectsFixture fixture(true);
    const auto project = fixture.addProject("köprü");
    const QString account = fixture.write("accounts", {{"name", "kasa"}}).value("_id").toString();
    fixture.proxy().holdAction("collection.filter");
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    // The page's five loads (a reload of the home page's may be held beside them).
    QTRY_VERIFY(fixture.proxy().heldCount() >= 5);

    const QString expense = fixture
                                .write("ledger",
                                       {{"_from", account},
                                        {"_to", *project->id},
                                        {"value", 5.0},
                                        {"currency", "TRY"},
                                        {"tags", QJsonArray{"expense"}}},
                                       {{"date", QJsonArray{1765000000000.0}}})
                                .value("_id")
                                .toString();
    // The push is queued, not applied, while the loads are held, and the list stays empty.
    QTRY_COMPARE(page.state().queue().heldCount(), 1);
    QVERIFY(page.state().expenses().isEmpty());
    // Loads started from now on (the home page's own reloads on the push) pass.
    fixture.proxy().stopHolding("collection.filter");
    fixture.proxy().releaseAll();
    QTRY_VERIFY(!page.state().loading().value());
    // The list holds the expense exactly once, whether it arrived through the load or the queued
    // push, and the queue is drained.
    QCOMPARE(recordIds(page.state().expenses()), QStringList{expense});
    QCOMPARE(page.state().queue().heldCount(), 0);
}

// Drops the push channel, stores a payment while it is down, and waits for a reconnect. The page
// must then reload and show the record that was never pushed.
void TestProjects::reloadAfterReconnection()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());

    fixture.dropPushChannel();
    // Stored while the channel is down, so never pushed.
    fixture.seed(ledger("ledger/late", *project->id, "accounts/a1", {"payment"}));
    // Both states are awaited in order, so the payment can only come from a reload after a real
    // reconnection.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTRY_COMPARE(recordIds(page.state().payments()), QStringList{"ledger/late"});
    QTRY_VERIFY(!page.state().loading().value());
}

// A read policy that throws Forbidden on every proposals read must not leave the page loading
// forever. The other lists still fill, proposals stay empty, and the tab content appears.
void TestProjects::refusedCollectionEndsLoading()
{
    ProjectsFixture fixture;
    CollectionPolicy policy;
    policy.readScope = [](RequestContext &) -> std::optional<Condition> {
        throw ServiceError(ErrorCode::Forbidden, QStringLiteral("refused"));
    };
    fixture.service().service().actions().setPolicy("proposals", policy);
    const auto project = fixture.addProject("köprü");
    fixture.write("task", {{"project_id", *project->id}, {"type", "project"}, {"name", "sıva"}});
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    QCOMPARE(page.state().tasks().size(), 1);
    QVERIFY(page.state().proposals().isEmpty());
    QVERIFY(page.tabContent());
}

// Pushes an archived copy of the project and checks that the profile's archive row switches text.
// The page's state takes the new record, while the record passed to the page is not changed.
void TestProjects::passiveProjectShowsPassive()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    QCOMPARE(page.profile()->valueOf(ProjectProfileWidget::Item::archive)->text(), QStringLiteral("Aktif"));
    // Starts from the record's own JSON so the write replaces the same project, with only archived
    // added.
    QJsonObject passive = project->toJson();
    passive.insert("archived", true);
    fixture.write("projects", passive);
    QTRY_COMPARE(page.profile()->valueOf(ProjectProfileWidget::Item::archive)->text(),
                 QStringLiteral("Pasif"));
    QVERIFY(page.state().project().value()->archived.value_or(false));
    QVERIFY(!project->archived.value_or(false)); // the page's first record is left as it was
}

// Counts the listeners on five global observables before the page exists, while it is alive, and
// after it is destroyed. The counts must return to where they started.
void TestProjects::closedPageHearsNoPush()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    const QList<ObservableBase *> observables{&projectChanges(), &ledgerChanges(), &taskChanges(),
                                              &projectContractorChanges(), &proposalChanges()};
    QList<int> before;
    for (ObservableBase *observable : observables)
        before.append(ListenerCount::of(*observable));
    auto page = std::make_unique<DesktopProjectsAccount>(project, nullptr, fixture.host());
    // The tasks tab is selected before counting, so the count includes any listeners the tab's
    // widget adds.
    page->state().selectedTab().set("tasks");
    for (int i = 0; i < observables.size(); ++i)
        QVERIFY(ListenerCount::of(*observables[i]) > before[i]);
    QTRY_VERIFY(!page->state().loading().value());
    page.reset();
    for (int i = 0; i < observables.size(); ++i)
        QCOMPARE(ListenerCount::of(*observables[i]), before[i]);
    // A push after the close reaches nothing of the page.
    HeardChanges<TasksModel> heard(taskChanges());
    fixture.write("task", {{"project_id", *project->id}, {"type", "project"}, {"name", "sıva"}});
    // One notice shows that the write really produced a push after the page was gone.
    QTRY_COMPARE(heard.notices(), 1);
}

// Each row gives a project record, whether the phone row shows, how many phone chips appear,
// whether the billing heading shows, and the four billing values. An empty list hides the phone
// row. A single empty phone still shows the row but with no chips. In ["555", "", "556"] the empty
// entry is skipped, giving two chips. Missing billing values show "-", and tax data brings in the
// heading.
void TestProjects::profileRows_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<bool>("phoneRow");
    QTest::addColumn<int>("chips");
    QTest::addColumn<bool>("heading");
    QTest::addColumn<QStringList>("billing");

    const QJsonObject base{{"_id", "projects/p1"},
                           {"_key", "p1"},
                           {"name", "köprü"},
                           {"owner", "ahmet yılmaz"},
                           {"email", "Info@X.com"}};
    QJsonObject noPhones = base;
    noPhones.insert("phones", QJsonArray{});
    QJsonObject emptyPhone = base;
    emptyPhone.insert("phones", QJsonArray{""});
    QJsonObject billing = base;
    billing.insert("phones", QJsonArray{"555", "", "556"});
    billing.insert("tax_office", "kadıköy");
    billing.insert("tax_number", "123");

    QTest::newRow("no phone list") << noPhones << false << 0 << false << QStringList{"-", "-", "-", "-"};
    QTest::newRow("one empty phone") << emptyPhone << true << 0 << false << QStringList{"-", "-", "-", "-"};
    QTest::newRow("tax office") << billing << true << 2 << true << QStringList{"-", "Kadıköy", "123", "-"};
}

// Builds the profile from a record observable and checks the phone row, chips and billing rows
// from the data row. It also checks fields every row shares: name and owner raised per word
// ("ahmet yılmaz" becomes "Ahmet Yılmaz"), email shown unchanged, the id shown as the _key "p1",
// and a missing description shown as "-".
void TestProjects::profileRows()
{
    QFETCH(QJsonObject, record);
    QFETCH(bool, phoneRow);
    QFETCH(int, chips);
    QFETCH(bool, heading);
    QFETCH(QStringList, billing);
    RecordObservable<ProjectModel> project(std::make_shared<ProjectModel>(ProjectModel::fromJson(record)));
    ProjectProfileWidget profile(project);
    // isVisible() is false for widgets whose window is not shown, so the profile is shown before
    // visibility is compared.
    profile.show();
    QCOMPARE(profile.phoneRow()->isVisible(), phoneRow);
    QCOMPARE(profile.phoneChips().size(), chips);
    QCOMPARE(profile.billingHeading()->isVisible(), heading);
    QStringList shown;
    using Item = ProjectProfileWidget::Item;
    for (Item item : {Item::companyTitle, Item::taxOffice, Item::taxNumber, Item::companyAddress})
        shown.append(profile.valueOf(item)->text());
    QCOMPARE(shown, billing);
    QCOMPARE(profile.nameLabel()->text(), QStringLiteral("Köprü"));
    QCOMPARE(profile.valueOf(ProjectProfileWidget::Item::owner)->text(), QStringLiteral("Ahmet Yılmaz"));
    QCOMPARE(profile.valueOf(ProjectProfileWidget::Item::email)->text(), QStringLiteral("Info@X.com"));
    QCOMPARE(profile.valueOf(ProjectProfileWidget::Item::id)->text(), QStringLiteral("p1"));
    QCOMPARE(profile.valueOf(ProjectProfileWidget::Item::description)->text(), QStringLiteral("-"));
    QCOMPARE(profile.editButton()->toolTip(), QStringLiteral("Projeyi Düzenle"));
}

// Builds widgets first, then replaces the global language table. Texts already on screen and the
// static tab title must follow the new entries. The tasks label and the tab title share one key.
void TestProjects::textsFollowLanguage()
{
    auto project =
        std::make_shared<ProjectModel>(ProjectModel::fromJson({{"_id", "projects/p1"}, {"name", "köprü"}}));
    RecordObservable<ProjectModel> shown(project);
    ProjectProfileWidget profile(shown);
    RecordList<TasksModel> items;
    TasksWidget tasks(project, items);
    ProjectAdd form({}, "key");
    lang().replaceAll({{"L554", "To do"},
                       {"L551", "Add a work item"},
                       {"L402", "Project owner"},
                       {"L21", "Active"},
                       {"L387", "Project name"},
                       {"L202", "days"}});
    QCOMPARE(tasks.findChild<QLabel *>()->text(), QStringLiteral("To do"));
    QCOMPARE(tasks.addButton()->toolTip(), QStringLiteral("Add a work item"));
    QCOMPARE(profile.valueOf(ProjectProfileWidget::Item::archive)->text(), QStringLiteral("Active"));
    QCOMPARE(qobject_cast<FormField *>(form.edit("name")->parentWidget())->label(),
             QStringLiteral("Project name"));
    QCOMPARE(DesktopProjectsAccount::tabTitle("tasks"), QStringLiteral("To do"));
    // lang() is global, so clearing it restores the built-in texts for later tests, which the last
    // check confirms.
    lang().replaceAll({});
    QCOMPARE(tasks.findChild<QLabel *>()->text(), QStringLiteral("Yapılacaklar"));
}
