/*
 * Checks that the lists on the project page, the contractor page and the contractor-link page show
 * an "awaiting service" note while the service is stopped, and turn into rows or "Veri Yok" once
 * the service answers. Helper functions classify what a page shows by looking at its widgets in a
 * fixed priority order. listedRecord and linkListedRecord build one stored JSON record per tab for
 * seeding the fixture. listsOpenedWhileServiceAway opens a single page while the service is
 * stopped and checks it both away and after the service returns. awaitingListsRandomised runs a
 * seeded random sequence of moves; it tracks in `held` how many records the service holds for each
 * list, and per page whether the page has been answerable. After every step it checks each open
 * page against that model.
 */
#include "test_projects.h"

#include "english_tables.h"
#include "projects_fixture.h"

#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractor_project_state.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/desktop_project_contractor_account_state.h"
#include "contractors/project_links_model.h"
#include "project_widgets/record_list_frame.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/load_push_queue.h"
#include "server/push_channel.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/no_data.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/application_settings.h"

#include <QDir>
#include <QListView>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTest>

#include <optional>

namespace {

// What a list of a page shows.
enum class Face { rows, noData, awaiting, none };

// The names follow the order of Face, so the test compares strings and a failure prints a readable
// value instead of an enum number.
const char *faceName(Face face)
{
    static const char *const names[] = {"rows", "Veri Yok", "awaiting", "nothing"};
    return names[int(face)];
}

// The awaiting note wins over "Veri Yok", which wins over the list, so a page showing two of them
// counts as the first one. Visibility is judged relative to `page`, so this works without the
// window being on screen.
Face faceOf(QWidget *list, QWidget *noData, QWidget *awaiting, QWidget *page)
{
    if (awaiting->isVisibleTo(page))
        return Face::awaiting;
    if (noData->isVisibleTo(page))
        return Face::noData;
    return list->isVisibleTo(page) ? Face::rows : Face::none;
}

// The face of the list tab `tab` shown on `page`; none while the page loads or shows no list tab.
Face tabFace(QWidget *page, QWidget *tab)
{
    // Only a RecordListFrame that is a direct child of the tab counts; a null tab or a missing
    // frame gives none.
    auto *frame = tab ? tab->findChild<RecordListFrame *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (!frame || !tab->isVisibleTo(page))
        return Face::none;
    return faceOf(frame->list(), frame->noData(), frame->awaitingNote(), page);
}

Face tabFace(DesktopProjectsAccount &page)
{
    return tabFace(&page, page.tabContent());
}

Face tabFace(DesktopProjectContractorAccount &page)
{
    return tabFace(&page, page.tabContent());
}

Face linksFace(DesktopContractorProject &page)
{
    return faceOf(page.listView(), page.noData(), page.awaitingNote(), &page);
}

// The rows of the list tab shown of a page.
int tabRows(const auto &page)
{
    QWidget *tab = page.tabContent();
    auto *frame = tab->findChild<RecordListFrame *>(QString(), Qt::FindDirectChildrenOnly);
    return frame->list()->model()->rowCount();
}

// The project page's list tabs; "contractors" lists the same project-link records that the
// contractor's own page lists.
const QStringList kListTabs{"tasks", "payments", "expenses", "tallet", "contractors", "proposals"};

// One record of what a tab lists, for project `p`, as stored (without a push).
QJsonObject listedRecord(const QString &tab, const QString &p)
{
    // Builds a ledger record that carries `p` as project_link_id. Payments go from the project to
    // accounts/main, expenses go the other way, and tallet moves between an employee and
    // accounts/claims without `p` in either end.
    const auto entry = [&p](const QString &key, const QString &from, const QString &to,
                            const QStringList &tags) {
        return QJsonObject{{"_id", "ledger/" + key},  {"_key", key},
                           {"_from", from},           {"_to", to},
                           {"value", 10.0},           {"currency", "TRY"},
                           {"date", 1765000000000.0}, {"tags", QJsonArray::fromStringList(tags)},
                           {"project_link_id", p}};
    };
    if (tab == u"tasks")
        return {{"_id", "task/t1"}, {"_key", "t1"}, {"project_id", p}, {"type", "project"}, {"name", "sıva"}};
    if (tab == u"payments")
        return entry("pay", p, "accounts/main", {"payment"});
    if (tab == u"expenses")
        return entry("exp", "accounts/main", p, {"expense", "yemek"});
    if (tab == u"tallet")
        return entry("work", "employees/e1", "accounts/claims", {"tallet"});
    if (tab == u"proposals")
        return {{"_id", "proposals/o1"}, {"_key", "o1"}, {"project_id", p}, {"name", "teklif"}};
    // The project's contractors tab and the contractor's own page list the same link.
    return {{"_id", "project_contractors/l1"},
            {"_key", "l1"},
            {"project_id", p},
            {"contractor_id", "contractors/c1"}};
}

// One record of what a tab of the page of the link `link` lists, as stored (without a push).
QJsonObject linkListedRecord(const QString &tab, const QString &p, const QString &link)
{
    // A task of type "contractor" tied to `link` by project_contractor_id; every other tab gets a
    // payment ledger entry sent to the link.
    if (tab == u"tasks")
        return {{"_id", "task/t2"},
                {"_key", "t2"},
                {"project_id", p},
                {"type", "contractor"},
                {"project_contractor_id", link},
                {"name", "kalıp"}};
    return {{"_id", "ledger/lp"},
            {"_key", "lp"},
            {"_from", "accounts/main"},
            {"_to", link},
            {"value", 25.0},
            {"currency", "TRY"},
            {"date", 1765000000000.0},
            {"tags", QJsonArray{"payment"}}};
}

// The same contractor c1 that listedRecord's link record points to, so the contractor page lists
// that link.
std::shared_ptr<ContractorModel> contractorC1()
{
    return std::make_shared<ContractorModel>(
        ContractorModel::fromJson({{"_id", "contractors/c1"}, {"_key", "c1"}, {"name", "demir usta"}}));
}

// The program's window at 1280 × 720 with `page` over its home frame, in both themes, in Turkish and
// in English.
void photograph(QWidget *page, const QString &name)
{
    // Expects `page` to sit directly on the home frame. The scope guard restores dark mode, the
    // window size and the page geometry even when a QVERIFY below returns early from this
    // function.
    QWidget *home = page->parentWidget();
    QWidget *root = home->window();
    const QSize size = root->size();
    const bool dark = settings().isDarkMode();
    const auto restore = qScopeGuard([&] {
        settings().setIsDarkMode(dark);
        root->resize(size);
        page->setGeometry(home->rect().adjusted(90, 60, 0, 0));
    });
    // The short wait lets the resize take effect before the page geometry is taken from
    // home->rect().
    root->resize(1280, 720);
    QTest::qWait(50);
    page->setGeometry(home->rect().adjusted(90, 60, 0, 0));
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    for (const bool english : {false, true}) {
        // The EnglishTables object exists only during the English pass and is destroyed at the end
        // of that loop iteration.
        std::optional<EnglishTables> tables;
        if (english)
            tables.emplace();
        for (const bool darkMode : {false, true}) {
            settings().setIsDarkMode(darkMode);
            QTest::qWait(100);
            // For example, name "project_tab_offline" in English and dark mode saves
            // "project_tab_offline_en_dark.png".
            QVERIFY(root->grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/%1_%2_%3.png")
                                          .arg(name, english ? "en" : "tr", darkMode ? "dark" : "light")));
        }
    }
}

} // namespace

void TestProjects::listsOpenedWhileServiceAway_data()
{
    QTest::addColumn<QString>("page"); // "project", "contractor" or "link"
    QTest::addColumn<QString>("tab");
    QTest::addColumn<bool>("photo");
    // One row per project tab; only the payments row takes photographs.
    for (const QString &tab : kListTabs)
        QTest::newRow(qPrintable(tab)) << "project" << tab << (tab == u"payments");
    // The contractor page has no tabs, so its tab column is empty.
    QTest::newRow("contractor's projects") << "contractor" << QString() << true;
    QTest::newRow("link's work items") << "link"
                                       << "tasks" << false;
    QTest::newRow("link's payments") << "link"
                                     << "payments" << true;
}

// The service stops, then a list opens: it says that its records are awaited from the service,
// never "Veri Yok", and fills in by itself once the service is back.
void TestProjects::listsOpenedWhileServiceAway()
{
    QFETCH(QString, page);
    QFETCH(QString, tab);
    QFETCH(bool, photo);
    const QuickReconnection quick;
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    // The project's link record; its id, "project_contractors/l1", is the link that the link page
    // rows use.
    const QJsonObject linkJson = listedRecord("contractors", *project->id);
    const QString linkId = linkJson.value("_id").toString();
    // Exactly one record is seeded, which is why the test expects one row at the end.
    fixture.seed(page == u"link"         ? linkListedRecord(tab, *project->id, linkId)
                 : page == u"contractor" ? linkJson
                                         : listedRecord(tab, *project->id));
    QWidget *home = fixture.host();
    DesktopNavigatorController navigator;
    std::unique_ptr<DesktopProjectsAccount> projectPage;
    std::unique_ptr<DesktopContractorProject> contractorPage;
    std::unique_ptr<DesktopProjectContractorAccount> linkPage;
    // Only one of the three pages is ever built in a run, and the lambda picks whichever one
    // exists.
    const auto face = [&] {
        return projectPage ? tabFace(*projectPage)
               : linkPage  ? tabFace(*linkPage)
                           : linksFace(*contractorPage);
    };
    // While this callback runs the service is stopped, so any page opened here cannot be answered.
    fixture.service().restart([&] {
        // Waiting for the reconnecting state makes sure the client has seen the service go before
        // a page opens.
        QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
        QWidget *shown = nullptr;
        if (page == u"contractor") {
            contractorPage = std::make_unique<DesktopContractorProject>(contractorC1(), &navigator, home);
            QTRY_VERIFY_WITH_TIMEOUT(!contractorPage->state().loading().value(), 10000);
            shown = contractorPage.get();
        } else if (page == u"link") {
            linkPage = std::make_unique<DesktopProjectContractorAccount>(
                project,
                std::make_shared<ProjectContractorsModel>(ProjectContractorsModel::fromJson(linkJson)),
                contractorC1(), home);
            QTRY_VERIFY_WITH_TIMEOUT(!linkPage->state().loading().value(), 10000);
            linkPage->state().currentTab().set(tab);
            shown = linkPage.get();
        } else {
            projectPage = std::make_unique<DesktopProjectsAccount>(project, &navigator, home);
            QTRY_VERIFY_WITH_TIMEOUT(!projectPage->state().loading().value(), 10000);
            projectPage->state().selectedTab().set(tab);
            shown = projectPage.get();
        }
        shown->setGeometry(home->rect().adjusted(90, 60, 0, 0));
        shown->show();
        QCOMPARE(faceName(face()), faceName(Face::awaiting));
        if (photo)
            photograph(shown, QStringLiteral("%1_offline")
                                  .arg(page == u"contractor" ? QStringLiteral("contractor_projects")
                                                             : page + QStringLiteral("_tab")));
    });
    // Once restart returns the service is back. The channel must reconnect before the list can be
    // expected to load by itself.
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 10000);
    QTRY_COMPARE_WITH_TIMEOUT(faceName(face()), faceName(Face::rows), 10000);
    QCOMPARE(projectPage ? tabRows(*projectPage)
             : linkPage  ? tabRows(*linkPage)
                         : contractorPage->model()->rowCount(),
             1);
}

// Random runs of the user's and the service's moves over the project page (on any list tab), the
// contractor's page and the page of a contractor's link to another project (on either tab): opening
// and closing them, choosing tabs, another user's writes, the push channel dropped, the service
// stopped and started again (pages opened meanwhile). After every step each list
// in sight says it awaits the service exactly while no load of it has answered since its page opened,
// shows "Veri Yok" only for a list the service said is empty, and, with the service there, holds what
// the service holds. CORVANA_SEED replays a run, CORVANA_STEPS makes it longer.
void TestProjects::awaitingListsRandomised()
{
    // A random seed is used unless CORVANA_SEED is set. It is logged below, so any run can be
    // replayed.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_SEED")
                             ? quint32(qEnvironmentVariableIntValue("CORVANA_SEED"))
                             : QRandomGenerator::global()->generate();
    const int steps =
        qEnvironmentVariableIsSet("CORVANA_STEPS") ? qEnvironmentVariableIntValue("CORVANA_STEPS") : 24;
    qInfo("awaitingListsRandomised: CORVANA_SEED=%u CORVANA_STEPS=%d", seed, steps);
    QRandomGenerator random(seed);
    const QuickReconnection quick;
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    const QString p = *project->id;
    fixture.seed({{"_id", "contractors/c1"}, {"_key", "c1"}, {"name", "demir usta"}});
    // The link page shows a link to a project of its own, out of the lists of the other two pages.
    const auto linkedProject = fixture.addProject("kule");
    const QJsonObject linkJson{{"_id", "project_contractors/l2"},
                               {"_key", "l2"},
                               {"project_id", *linkedProject->id},
                               {"contractor_id", "contractors/c2"}};
    fixture.seed(linkJson);
    fixture.seed(
        {{"_id", "accounts/main"}, {"_key", "main"}, {"name", "ana kasa"}, {"default_currency", "TRY"}});
    const auto link = std::make_shared<ProjectContractorsModel>(ProjectContractorsModel::fromJson(linkJson));
    const QStringList linkTabs = DesktopProjectContractorAccountState::tabKeys();
    QWidget *home = fixture.host();
    DesktopNavigatorController navigator;

    // Mirrors whether the service is running; it is false only inside the restart callback.
    bool up = true;
    // What the service holds of each list, by tab; the contractor's page lists the links, the link
    // page's tabs are "link tasks" and "link payments".
    QHash<QString, int> held;
    std::unique_ptr<DesktopProjectsAccount> projectPage;
    std::unique_ptr<DesktopContractorProject> contractorPage;
    std::unique_ptr<DesktopProjectContractorAccount> linkPage;
    // Whether each page has had the service there since it opened.
    bool projectAnswerable = false;
    bool contractorAnswerable = false;
    bool linkAnswerable = false;
    int step = 0;
    QString trail;

    // The list tab `tab` of a page whose lists the service holds under `key`.
    const auto checkTab = [&](auto &page, const QString &tab, const QString &key, bool answerable) {
        auto &state = page.state();
        // The tab chosen shows once the events have run.
        const auto settled = [&] {
            return !state.loading().value() && tabFace(page) != Face::none &&
                   (!up || state.answered(tab)->value()) && (!up || tabRows(page) == held.value(key));
        };
        // Each failure message carries the trail of moves so far.
        QTRY_VERIFY2_WITH_TIMEOUT(page.tabContent() && settled(), qPrintable(trail), 15000);
        const Face face = tabFace(page);
        const Face expected =
            !answerable ? Face::awaiting : (held.value(key) > 0 ? Face::rows : Face::noData);
        QVERIFY2(state.answered(tab)->value() == answerable, qPrintable(trail));
        // Away, a list answered before keeps what it had (nothing is written meanwhile).
        QVERIFY2(face == expected, qPrintable(trail + ": tab " + key + " shows " + faceName(face)));
    };
    const auto check = [&] {
        // With the service up, the channel must be connected before loads can be expected to be
        // answered.
        if (up)
            QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 15000);
        if (projectPage) {
            const QString tab = projectPage->state().selectedTab().value();
            checkTab(*projectPage, tab, tab, projectAnswerable);
        }
        if (linkPage) {
            const QString tab = linkPage->state().currentTab().value();
            // The link page's lists are stored in `held` with a "link " prefix, separate from the
            // project page's tabs of the same name.
            checkTab(*linkPage, tab, "link " + tab, linkAnswerable);
        }
        if (contractorPage) {
            DesktopContractorProjectState &state = contractorPage->state();
            // The contractor page's link count is compared with the same "contractors" counter
            // that the project's contractors tab uses.
            QTRY_VERIFY2_WITH_TIMEOUT(!state.loading().value() && (!up || state.answered().value()) &&
                                          (!up || state.links().size() == held.value("contractors")),
                                      qPrintable(trail), 15000);
            const Face face = linksFace(*contractorPage);
            const Face expected = !contractorAnswerable
                                      ? Face::awaiting
                                      : (held.value("contractors") > 0 ? Face::rows : Face::noData);
            QVERIFY2(state.answered().value() == contractorAnswerable, qPrintable(trail));
            QVERIFY2(face == expected, qPrintable(trail + ": the links show " + faceName(face)));
        }
    };

    // One move of the user's; with the service there also another user's writes and a dropped channel.
    const auto move = [&] {
        // With the service up, cases 0–8 are possible; while it is away, only 0–6 are, so writes
        // and channel drops happen only with the service up.
        const int kinds = up ? 9 : 7;
        switch (random.bounded(kinds)) {
        case 0:
            trail += " open-project";
            // Opening a page that is already open only switches its tab, and its answerable flag
            // keeps the value it had when it opened.
            if (!projectPage) {
                projectPage = std::make_unique<DesktopProjectsAccount>(project, &navigator, home);
                projectPage->setGeometry(home->rect().adjusted(90, 60, 0, 0));
                projectPage->show();
                // A page opened while the service is away has had no answer yet.
                projectAnswerable = up;
                QTRY_VERIFY_WITH_TIMEOUT(!projectPage->state().loading().value(), 15000);
            }
            projectPage->state().selectedTab().set(kListTabs.at(random.bounded(int(kListTabs.size()))));
            trail += "(" + projectPage->state().selectedTab().value() + ")";
            break;
        case 1:
            trail += " close-project";
            // A closed page's flag is set again by the next open, so it is left as it is.
            projectPage.reset();
            break;
        case 2:
            trail += " open-contractor";
            if (!contractorPage) {
                contractorPage = std::make_unique<DesktopContractorProject>(contractorC1(), &navigator, home);
                contractorPage->setGeometry(home->rect().adjusted(90, 60, 0, 0));
                contractorPage->show();
                contractorAnswerable = up;
            }
            break;
        case 3:
            trail += " close-contractor";
            contractorPage.reset();
            break;
        case 4:
            if (projectPage) {
                projectPage->state().selectedTab().set(kListTabs.at(random.bounded(int(kListTabs.size()))));
                trail += " tab(" + projectPage->state().selectedTab().value() + ")";
            }
            break;
        case 5:
            trail += " open-link";
            if (!linkPage) {
                linkPage = std::make_unique<DesktopProjectContractorAccount>(
                    linkedProject, link,
                    std::make_shared<ContractorModel>(ContractorModel::fromJson({{"_id", "contractors/c2"}})),
                    home);
                linkPage->setGeometry(home->rect().adjusted(90, 60, 0, 0));
                linkPage->show();
                linkAnswerable = up;
                QTRY_VERIFY_WITH_TIMEOUT(!linkPage->state().loading().value(), 15000);
            }
            linkPage->state().currentTab().set(linkTabs.at(random.bounded(int(linkTabs.size()))));
            trail += "(" + linkPage->state().currentTab().value() + ")";
            break;
        case 6:
            trail += " close-link";
            linkPage.reset();
            break;
        case 7: {
            // Picks one of six writes, and each one adds 1 to the `held` counter of the single
            // list it lands in.
            const int what = random.bounded(6);
            // The step number keeps the names of written records distinct.
            const QString n = QString::number(step);
            if (what == 0) {
                trail += " write-task";
                fixture.write("task", {{"project_id", p}, {"type", "project"}, {"name", "iş " + n}});
                ++held["tasks"];
            } else if (what == 1) {
                trail += " write-payment";
                fixture.addPayment(p, 100 + step, "TRY");
                ++held["payments"];
            } else if (what == 2) {
                trail += " write-proposal";
                fixture.write("proposals", {{"project_id", p}, {"name", "teklif " + n}});
                ++held["proposals"];
            } else if (what == 3) {
                // A link of `p` to c1 shows both on the project's contractors tab and on c1's
                // page, so one counter serves both.
                trail += " write-link";
                fixture.write("project_contractors",
                              {{"project_id", p}, {"contractor_id", "contractors/c1"}});
                ++held["contractors"];
            } else if (what == 4) {
                trail += " write-link-task";
                // Sent to the linked project, so it appears only on the link page's tasks tab.
                fixture.write("task", {{"project_id", *linkedProject->id},
                                       {"type", "contractor"},
                                       {"project_contractor_id", recordId(*link)},
                                       {"name", "iş " + n}});
                ++held["link tasks"];
            } else {
                trail += " write-link-payment";
                fixture.write("ledger",
                              {{"_from", "accounts/main"},
                               {"_to", recordId(*link)},
                               {"value", 10.0 + step},
                               {"currency", "TRY"},
                               {"tags", QJsonArray{"payment"}}},
                              {{"date", QJsonArray{1765000000000.0}}});
                ++held["link payments"];
            }
            break;
        }
        default:
            trail += " drop-channel";
            // The service stays up, so the channel reconnects, and check waits for the connected
            // state again.
            fixture.dropPushChannel();
            QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
            break;
        }
    };

    for (step = 0; step < steps; ++step) {
        // About one step in five stops the service.
        if (random.bounded(5) == 0) {
            trail += " [stop";
            fixture.service().restart([&] {
                up = false;
                QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
                check();
                // bounded(1, 4) gives 1 to 3 moves while away, and the loop stops early once a
                // check has failed.
                for (int away = random.bounded(1, 4); away > 0 && !QTest::currentTestFailed(); --away) {
                    move();
                    check();
                }
            });
            up = true;
            trail += " start]";
            // Back: every page in sight loads again.
            projectAnswerable = projectAnswerable || projectPage != nullptr;
            contractorAnswerable = contractorAnswerable || contractorPage != nullptr;
            linkAnswerable = linkAnswerable || linkPage != nullptr;
        } else {
            move();
        }
        check();
        // A failed QVERIFY inside the lambdas returns only from the lambda, so the loop checks for
        // failure itself and logs the seed and trail needed to replay the run.
        if (QTest::currentTestFailed()) {
            qWarning("awaitingListsRandomised failed: CORVANA_SEED=%u, steps:%s", seed, qPrintable(trail));
            return;
        }
    }
}
