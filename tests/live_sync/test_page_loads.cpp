/*
 * Checks, against a live service behind a delaying proxy, that pages recover by themselves when
 * their loads are refused, held or cut off by an outage. `init` signs in as a manager, waits for
 * the push channel and seeds an employee, a project, an agenda and one agenda item. `open` builds
 * one page by kind and wraps it in an `OpenPage`, whose closures report whether the last load
 * answered, whether the page says it waits, and which records it shows against those the service
 * holds. Each test refuses "collection.filter" and "fs.ls" at the proxy, lifts the refusal, then
 * waits on those closures. `RetryDelays` sets the global retry delays for one test's scope.
 */
#include "delaying_proxy.h"
#include "english_tables.h"
#include "program_state.h"
#include "screens/sign_in_fixture.h"
#include "test_client.h"
#include "test_program.h"
#include "wait_helpers.h"

#include "agenda/default_agenda.h"
#include "agenda/desktop_agenda.h"
#include "documents/desktop_file_explorer.h"
#include "documents/file_explorer.h"
#include "documents/file_explorer_state.h"
#include "employees/employee_account_summary.h"
#include "employees/employee_account_summary_state.h"
#include "employees/employee_finance_card.h"
#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "records/records_by_id.h"
#include "server/load_push_queue.h"
#include "server/load_retry.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/awaiting_service_overlay.h"
#include "shell/home/home.h"
#include "shell/home/home_state.h"
#include "shell/home/offline_mark.h"
#include "shell/home/page_area.h"
#include "shell/home/sidebar_x_controller.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/style/app_fonts.h"
#include "tallet/employee_month_loader.h"
#include "tallet/tallet_list.h"
#include "tallet/tallet_list_state.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSettings>
#include <QTest>

#include <algorithm>
#include <chrono>
#include <map>
#include <memory>
#include <optional>

using namespace std::chrono_literals;

namespace pageloads {

// Static, so the folder exists for the whole run; `initTestCase` points INI user settings at it,
// so settings the program writes during the tests go to this temporary folder.
QTemporaryDir &pageLoadsSettings()
{
    static QTemporaryDir folder;
    return folder;
}

// The pages whose loads are tried again.
const QStringList kPages = {"agenda", "summary", "movements", "project", "documents"};

// While it lives, failed loads are tried again after the delays given.
class RetryDelays
{
public:
    // Sets the delays process-wide through `LoadRetry::setDelays`. The destructor puts back
    // `kFirstDelay` and `kLongestDelay`, so a test that leaves early through a failed QVERIFY
    // still hands the defaults to the next test.
    RetryDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest)
    {
        LoadRetry::setDelays(first, longest);
    }
    ~RetryDelays() { LoadRetry::setDelays(LoadRetry::kFirstDelay, LoadRetry::kLongestDelay); }
};

// Takes its list by value and sorts that copy, so shown and stored ids compare equal whatever
// order each side produced them in.
QStringList sortedIds(QStringList ids)
{
    std::sort(ids.begin(), ids.end());
    return ids;
}

// Each record adds its "_id" as a string; a record without one adds an empty string, so it still
// counts in the comparison.
QStringList idsOf(const QJsonArray &records)
{
    QStringList ids;
    for (const QJsonValue &record : records)
        ids.append(record.toObject().value("_id").toString());
    return sortedIds(ids);
}

// A page open on the home frame, and what it shows of the service's records.
struct OpenPage
{
    // Owns the page. Destroying the `OpenPage`, for example by erasing it from a map, deletes the
    // widget. The closures hold raw pointers to the widget or references into its state, so they
    // are valid only while `widget` is.
    std::unique_ptr<QWidget> widget;
    // The page's last load has answered (none runs and none failed).
    std::function<bool()> loaded;
    // The page says that it awaits the service.
    std::function<bool()> awaiting;
    // The ids of the records shown, and of those the service holds for the page (empty when the page
    // is checked by its load alone).
    std::function<QStringList()> shown;
    // Asks the service again on every call, so it reflects writes made after the page opened.
    std::function<QStringList()> stored;
};

// Shows the home frame's page `index` as its side-bar entry does (a manager is offered every page, so
// the entry's position is the page's index).
void showPage(Home *home, int index)
{
    // Sets both the home state's page controller and the side-bar controller, so the page and the
    // highlighted entry agree.
    home->state()->pageController().set(index);
    sidebarXController().selectedIndex().set(index);
}

} // namespace pageloads

using namespace pageloads;

// One signed-in program, one seeded company and a fresh navigator per test function: `init` builds
// them and `cleanup` tears them down.
class TestPageLoads : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void refusedLoadIsTriedAgain_data();
    void refusedLoadIsTriedAgain();
    void pageOpenedBeforeTheReloadLoads();
    void pagesFollowTheServiceAtRandom();
    void waitingPagesScreens();

private:
    void setUpCompany();
    OpenPage open(const QString &kind);
    // Builds a manager client from the sign-in fixture on every call, so it always uses the
    // current fixture.
    TestClient client() const { return m_signIn->managerClient(); }
    // The ids of every record of a list action, none for "not_found".
    QStringList storedIds(const QString &action, const QJsonObject &data) const;

    // Recreated in each `init`. It owns the proxy, the service and the home frame that pages are
    // parented to.
    std::unique_ptr<SignInFixture> m_signIn;
    // Only the project page uses it; it is reset before `m_signIn` in `cleanup`.
    std::unique_ptr<DesktopNavigatorController> m_navigator;
    // Shared with the pages that take it. The employee model is built locally from the seeded id,
    // and the project model from the service's reply to `record.new`.
    std::shared_ptr<EmployeeModel> m_employee;
    std::shared_ptr<ProjectModel> m_project;
    QString m_agendaId;
};

// Runs once, before any `init`, so every test reads and writes settings in the temporary folder.
void TestPageLoads::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, pageLoadsSettings().path());
    AppFonts::load();
}

void TestPageLoads::init()
{
    resetProgramState();
    // Fixes the clock at 12 March 2025, 10:00. Month loaders therefore load March 2025, which
    // holds the agenda item seeded at 9:00 that day.
    Clock::setNow(QDateTime(QDate(2025, 3, 12), QTime(10, 0)));
    m_signIn = std::make_unique<SignInFixture>();
    m_signIn->useProxy();
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 400ms);
    QVERIFY(m_signIn->signInAsManager());
    // The navigator and the seeded company come only after the channel is connected, so pages
    // opened by a test start with pushes flowing.
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 15000);
    m_navigator = std::make_unique<DesktopNavigatorController>();
    setUpCompany();
}

void TestPageLoads::cleanup()
{
    // The navigator goes first, while the sign-in fixture it may refer to still exists. Then the
    // clock and program state are reset for the next test.
    m_navigator.reset();
    m_signIn.reset();
    Clock::reset();
    resetProgramState();
}

void TestPageLoads::setUpCompany()
{
    TestClient manager = client();
    // The seeded employee has no ledger records here; month pages check that they show the same
    // ledger ids the service filters, even when both are empty.
    const QString employeeId = m_signIn->seedEmployee(QStringLiteral("halil usta"));
    QVERIFY(!employeeId.isEmpty());
    m_employee = std::make_shared<EmployeeModel>(
        EmployeeModel::fromJson({{"_id", employeeId}, {"name", "halil usta"}, {"currency", "TRY"}}));
    const TestClient::Reply project =
        manager.run("record.new", {{"collection", "projects"},
                                   {"record", QJsonObject{{"name", "köprü"}, {"owner", "ahmet"}}}});
    m_project = std::make_shared<ProjectModel>(ProjectModel::fromJson(project.object()));
    // Reads the new agenda's "_id" from the reply; the QVERIFY below stops the test if the service
    // returned none.
    m_agendaId =
        manager.run("record.new", {{"collection", "agenda"}, {"record", QJsonObject{{"name", "ofis"}}}})
            .object()
            .value("_id")
            .toString();
    QVERIFY(!m_agendaId.isEmpty());
    // One item from 9:00 to 10:00 (3600000 ms) on 12 March. `waitingPagesScreens` expects this
    // item to be the calendar's only one.
    const qint64 day = QDateTime(QDate(2025, 3, 12), QTime(9, 0)).toMSecsSinceEpoch();
    manager.run("record.new", {{"collection", "agenda_items"},
                               {"record", QJsonObject{{"agenda_id", m_agendaId},
                                                      {"title", "teslim"},
                                                      {"start_date", double(day)},
                                                      {"end_date", double(day + 3600000)}}}});
}

// Asks twice: once to see whether the service answers "not_found" (an absent folder or collection
// counts as no records), then through `listAll` for the sorted ids.
QStringList TestPageLoads::storedIds(const QString &action, const QJsonObject &data) const
{
    if (client().run(action, data).errorCode() == QStringLiteral("not_found"))
        return {};
    return idsOf(client().listAll(action, data));
}

// Any kind other than "agenda", "summary", "movements" or "project" builds the documents explorer.
// Pages are parented to the home frame but owned by the returned `OpenPage`.
OpenPage TestPageLoads::open(const QString &kind)
{
    OpenPage page;
    QWidget *home = m_signIn->home();
    const auto monthIds = [](const MonthLoader &loader) {
        QStringList ids;
        for (const auto &record : loader.records())
            ids.append(recordId(*record));
        return sortedIds(ids);
    };
    // Filters the ledger with `EmployeeMonth::query()`, bound to the loader's own month start and
    // end and to the employee's id. The service is asked for exactly the month the page loaded.
    const auto storedMonth = [this](const MonthLoader &loader) {
        const QJsonObject vars{{"startdate", double(loader.monthStart().toMSecsSinceEpoch())},
                               {"enddate", double(loader.monthEnd().toMSecsSinceEpoch())},
                               {"employeid", *m_employee->id}};
        return storedIds("collection.filter",
                         {{"collection", "ledger"}, {"query", EmployeeMonth::query()}, {"vars", vars}});
    };
    // A page showing an employee's month.
    const auto followMonth = [&page, monthIds, storedMonth](MonthLoader &loader) {
        page.loaded = [&loader] { return loader.isLoaded().value(); };
        page.shown = [&loader, monthIds] { return monthIds(loader); };
        page.stored = [&loader, storedMonth] { return storedMonth(loader); };
    };
    if (kind == "agenda") {
        auto *agenda = new DefaultAgenda(m_agendaId, home);
        page.widget.reset(agenda);
        // The agenda counts as loaded when its awaiting overlay is hidden, and as waiting when the
        // overlay shows.
        page.loaded = [agenda] { return !agenda->awaitingOverlay()->isVisible(); };
        page.awaiting = [agenda] { return agenda->awaitingOverlay()->isVisible(); };
        page.shown = [agenda] {
            QStringList ids;
            for (const AgendaItemModel &item : agenda->items())
                ids.append(item.id.value_or(QString()));
            return sortedIds(ids);
        };
        // Stored items are those of this agenda that are not archived.
        page.stored = [this] {
            return storedIds("collection.filter", {{"collection", "agenda_items"},
                                                   {"query", "(r.agenda_id == @id) AND (r.archived != true)"},
                                                   {"vars", QJsonObject{{"id", m_agendaId}}}});
        };
    } else if (kind == "summary") {
        auto *summary = new EmployeeAccountSummary(m_employee, home);
        page.widget.reset(summary);
        followMonth(summary->state().loader());
        page.awaiting = [summary] { return summary->financeCard()->isAwaitingService(); };
    } else if (kind == "movements") {
        auto *movements = new TalletList(*m_employee, home);
        page.widget.reset(movements);
        followMonth(movements->state().loader());
        page.awaiting = [movements] { return movements->awaitingNote()->isVisible(); };
    } else if (kind == "project") {
        auto *project = new DesktopProjectsAccount(m_project, m_navigator.get(), home);
        page.widget.reset(project);
        // Selects the tasks tab before the queue's state is read. The project page sets no
        // `shown`, so it is checked by its load alone.
        project->state().selectedTab().set(QStringLiteral("tasks"));
        LoadPushQueue &queue = project->state().queue();
        page.loaded = [&queue] { return queue.isLoaded().value(); };
        page.awaiting = [&queue] { return queue.awaitsService(); };
    } else {
        auto *explorer = new FileExplorer(QString(), home);
        page.widget.reset(explorer);
        // Loaded means started, not listing and not waiting for the service. A page that has not
        // yet started listing does not count as loaded.
        page.loaded = [explorer] {
            return explorer->state().isStarted() && !explorer->state().isListing() &&
                   !explorer->state().awaitsService();
        };
        page.awaiting = [explorer] { return explorer->awaitingOverlay()->isVisible(); };
        // Compares counts, not ids: the explorer tree's size against the number of entries a
        // recursive `fs.ls` of the documents root returns, each wrapped as a one-string list so
        // the same comparison works.
        page.shown = [explorer] { return QStringList{QString::number(explorer->state().tree().size())}; };
        page.stored = [this] {
            return QStringList{QString::number(
                storedIds("fs.ls", {{"directory", FileExplorerState::kDocumentsRoot}, {"recursive", "true"}})
                    .size())};
        };
    }
    page.widget->setGeometry(home->rect().adjusted(90, 60, 0, 0));
    // Shown at once. The "shown" trigger of `refusedLoadIsTriedAgain` relies on a later hide and
    // show reaching this widget.
    page.widget->show();
    return page;
}

void TestPageLoads::refusedLoadIsTriedAgain_data()
{
    QTest::addColumn<QString>("page");
    // What brings the load back once the service takes it again: the retry's own delay, another
    // request of the program answered, or the page shown again.
    QTest::addColumn<QString>("trigger");

    // Each page and each trigger at least once; the retry itself is the pages' one helper.
    const QList<std::pair<const char *, const char *>> rows = {
        {"agenda", "delay"},  {"agenda", "answer"},   {"summary", "shown"},   {"movements", "answer"},
        {"project", "delay"}, {"documents", "shown"}, {"documents", "answer"}};
    // Row names join page and trigger, for example "agenda delay".
    for (const auto &[page, trigger] : rows)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(page, trigger)))
            << QString::fromLatin1(page) << QString::fromLatin1(trigger);
}

// Only the page's loads are refused (503 from the gateway), the push channel stays open: the page
// says that it awaits the service, and loads by itself once the service takes its loads again.
void TestPageLoads::refusedLoadIsTriedAgain()
{
    QFETCH(QString, page);
    QFETCH(QString, trigger);
    // Long delays, where something else than the delay is to bring the load back.
    const RetryDelays delays = trigger == "delay" ? RetryDelays(200ms, 400ms) : RetryDelays(1h, 1h);
    DelayingProxy &proxy = m_signIn->proxy();
    for (const char *action : {"collection.filter", "fs.ls"})
        proxy.refuseAction(action);
    OpenPage shown = open(page);
    // Waits for at least one refused request before checking the page, so the page has seen the
    // 503.
    QTRY_VERIFY_WITH_TIMEOUT(proxy.faultCount() > 0, 15000);
    QTRY_VERIFY_WITH_TIMEOUT(shown.awaiting(), 15000);
    // Checked right after the page says it waits: a refused load must not count as loaded.
    QVERIFY(!shown.loaded());
    QCOMPARE(socketChannel().state().value(), PushChannel::State::connected);

    // Stored so that the check after the reload can prove that no further request was refused once
    // the refusal was lifted.
    const int refused = proxy.faultCount();
    for (const char *action : {"collection.filter", "fs.ls"})
        proxy.refuseAction(action, false);
    if (trigger == "answer") {
        // The stack object scopes the callbacks of the unrelated accounts request to this block.
        // The answer to that request is what should trigger the page's retry.
        QObject context;
        bool answered = false;
        server().getList.run(
            &context, [] {}, [&answered](const QJsonArray &) { answered = true; },
            {{"collection", "accounts"}});
        QTRY_VERIFY_WITH_TIMEOUT(answered, 15000);
    } else if (trigger == "shown") {
        shown.widget->hide();
        // The 20 ms wait lets the hide be processed before the page is shown again.
        QTest::qWait(20);
        shown.widget->show();
    }
    QTRY_VERIFY_WITH_TIMEOUT(shown.loaded(), 15000);
    QVERIFY(!shown.awaiting());
    QCOMPARE(proxy.faultCount(), refused);
    // Only pages with `shown` compare records; the project page is checked by its load alone.
    if (shown.shown)
        QTRY_COMPARE_WITH_TIMEOUT(shown.shown(), shown.stored(), 15000);
}

// A page opened after the push channel is back, while the lists' reload after it still runs, loads
// its month instead of taking another page's, which may have missed pushes while the channel was down.
void TestPageLoads::pageOpenedBeforeTheReloadLoads()
{
    DelayingProxy &proxy = m_signIn->proxy();
    OpenPage summary = open("summary");
    // The summary must be loaded first, so its month's rows exist in the program when the channel
    // drops.
    QTRY_VERIFY_WITH_TIMEOUT(summary.loaded(), 15000);

    // Holds the lists' reload that follows reconnection, so the movements page opens while that
    // reload is still pending.
    proxy.holdAction("collection.list");
    m_signIn->service().restart();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 15000);
    // A held request proves that the reload started and is stuck at the proxy.
    QTRY_VERIFY_WITH_TIMEOUT(proxy.heldCount() > 0, 15000);
    auto *movements = new TalletList(*m_employee, m_signIn->home());
    const std::unique_ptr<QWidget> owner(movements);
    movements->show();
    // Its own load, not the summary's rows as they stood before the channel dropped.
    QVERIFY(movements->state().loader().isLoading().value());
    QVERIFY(!movements->state().loader().isLoaded().value());
    // Stops holding before releasing, so requests sent after the release are not held again.
    proxy.stopHolding("collection.list");
    proxy.releaseAll();
    QTRY_VERIFY_WITH_TIMEOUT(movements->state().loader().isLoaded().value(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(summary.loaded(), 15000);
}

// Random sequences of refused loads, outages, writes of another user, pages opened and closed: once
// the service answers, every page open shows the service's records, by itself.
void TestPageLoads::pagesFollowTheServiceAtRandom()
{
    // The seed comes from CORVANA_LOADS_SEED, or is random. It is printed with the step count, so
    // a failing run can be repeated by setting both variables.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_LOADS_SEED")
                             ? qEnvironmentVariable("CORVANA_LOADS_SEED").toUInt()
                             : QRandomGenerator::global()->generate();
    const int steps = qEnvironmentVariableIsSet("CORVANA_LOADS_STEPS")
                          ? qEnvironmentVariableIntValue("CORVANA_LOADS_STEPS")
                          : 16;
    qInfo("pagesFollowTheServiceAtRandom: CORVANA_LOADS_SEED=%u CORVANA_LOADS_STEPS=%d", seed, steps);
    QRandomGenerator random(seed);
    // Short delays, at most 800 ms, so pages recover well inside the 15 s waits after each step.
    const RetryDelays delays(100ms, 800ms);
    DelayingProxy &proxy = m_signIn->proxy();
    // Keyed by kind, so at most one page of each kind is open. Erasing an entry destroys its page.
    std::map<QString, OpenPage> pages;
    bool refusing = false;
    QString trail;
    qint64 longest = 0;
    const auto refuse = [&](bool on) {
        refusing = on;
        for (const char *action : {"collection.filter", "fs.ls"}) {
            if (on)
                proxy.refuseAction(action);
            else
                proxy.refuseAction(action, false);
        }
    };

    for (int step = 0; step < steps; ++step) {
        // Six outcomes: 0 and 1 open or close a page (two chances in six), 2 toggles the refusal,
        // 3 restarts the service, 4 writes an agenda item, and 5 waits.
        switch (random.bounded(6)) {
        case 0:
        case 1: {
            const QString kind = kPages.at(random.bounded(int(kPages.size())));
            if (pages.count(kind) > 0) {
                trail += " close-" + kind;
                pages.erase(kind);
            } else {
                trail += " open-" + kind;
                pages.emplace(kind, open(kind));
            }
            break;
        }
        case 2:
            trail += refusing ? " pass" : " refuse";
            refuse(!refusing);
            break;
        case 3:
            trail += " outage";
            // The callback runs while the service is down, after the channel reports it is
            // reconnecting. Half the time it opens a page then, replacing any open page of that
            // kind.
            m_signIn->service().restart([&] {
                QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::reconnecting,
                                          15000);
                if (random.bounded(2) == 0) {
                    const QString kind = kPages.at(random.bounded(int(kPages.size())));
                    trail += "(open-" + kind + ")";
                    pages.erase(kind);
                    pages.emplace(kind, open(kind));
                }
            });
            break;
        case 4: {
            trail += " write";
            // `bounded(28)` gives 0 to 27, so the item falls on 1 to 28 March, 8:00 to 9:00,
            // inside the month loaded under the fixed clock.
            const qint64 start =
                QDateTime(QDate(2025, 3, 1 + random.bounded(28)), QTime(8, 0)).toMSecsSinceEpoch();
            client().run("record.new", {{"collection", "agenda_items"},
                                        {"record", QJsonObject{{"agenda_id", m_agendaId},
                                                               {"title", "iş " + QString::number(step)},
                                                               {"start_date", double(start)},
                                                               {"end_date", double(start + 3600000)}}}});
            break;
        }
        default:
            trail += " wait";
            // Waits 0 to 299 ms.
            QTest::qWait(int(random.bounded(300)));
            break;
        }
        // While loads are refused, only the pages' survival is exercised; the checks resume once
        // the refusal is lifted.
        if (refusing) {
            // Nothing shown while the loads are refused is checked but that the pages live on.
            QTest::qWait(50);
            continue;
        }
        // The service answers: every open page shows its records by itself.
        QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 15000);
        // Times how long it takes all pages to settle once the service answers. The longest such
        // time over all steps is printed at the end.
        QElapsedTimer since;
        since.start();
        for (auto it = pages.begin(); it != pages.end(); ++it) {
            OpenPage &page = it->second;
            // The failure message carries the trail of steps, for example " open-agenda refuse
            // pass", with the page's kind.
            QTRY_VERIFY2_WITH_TIMEOUT(page.loaded(), qPrintable(trail + ": " + it->first + " not loaded"),
                                      15000);
            QVERIFY2(!page.awaiting(), qPrintable(trail + ": " + it->first + " still waits"));
            if (page.shown)
                QTRY_COMPARE_WITH_TIMEOUT(page.shown(), page.stored(), 15000);
        }
        longest = std::max(longest, since.elapsed());
    }
    qInfo("pagesFollowTheServiceAtRandom: the longest wait for the pages after the service answered: %lld ms",
          longest);
}

// The agenda's calendar and the documents with their loads refused, then the documents opened while
// the service is away: each says that it waits, and the offline mark covers none of the documents'
// buttons. Saved in Turkish and English, light and dark, at 1280x720.
void TestPageLoads::waitingPagesScreens()
{
    // Restores the dark-mode setting when the test leaves, even after a failed check, since
    // `photograph` switches it.
    const auto restore = qScopeGuard([dark = settings().isDarkMode()] { settings().setIsDarkMode(dark); });
    DelayingProxy &proxy = m_signIn->proxy();
    Home *home = m_signIn->home();
    m_signIn->root()->resize(1280, 720);
    const auto agendaListed = [this] {
        const auto agendas = agendaList().value();
        return std::any_of(agendas.begin(), agendas.end(),
                           [this](const auto &agenda) { return agenda->id == m_agendaId; });
    };
    // Waits until the seeded agenda is in the agenda list, so `select` below can find it.
    QTRY_VERIFY_WITH_TIMEOUT(agendaListed(), 15000);
    // Saves one picture per language and theme, for example "agenda_refused_en_dark.png". English
    // applies while `tables` holds an `EnglishTables`, which is dropped after each language. The
    // 100 ms wait lets the theme change repaint before the grab.
    const auto photograph = [this](const QString &name) {
        QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        for (const bool english : {false, true}) {
            std::optional<EnglishTables> tables;
            if (english)
                tables.emplace();
            for (const bool dark : {false, true}) {
                settings().setIsDarkMode(dark);
                QTest::qWait(100);
                QVERIFY(m_signIn->root()->grab().save(
                    QStringLiteral(CORVANA_SCREENSHOT_DIR "/%1_%2_%3.png")
                        .arg(name, english ? "en" : "tr", dark ? "dark" : "light")));
            }
        }
    };
    for (const char *action : {"collection.filter", "fs.ls"})
        proxy.refuseAction(action);
    // As a manager is offered every page, index 5 is the agenda and index 6 the documents.
    showPage(home, 5);
    auto *agendaPage = qobject_cast<DesktopAgenda *>(home->pageArea()->page(5));
    QVERIFY(agendaPage);
    agendaPage->select(m_agendaId);
    auto *calendar = qobject_cast<DefaultAgenda *>(agendaPage->calendar());
    QVERIFY(calendar);
    QTRY_VERIFY_WITH_TIMEOUT(calendar->awaitingOverlay()->isVisible(), 15000);
    // The default language is Turkish; this is the awaiting note's text before any English tables
    // are set.
    QCOMPARE(calendar->awaitingOverlay()->note()->text(), QStringLiteral("Kayıtlar sunucudan bekleniyor…"));
    photograph(QStringLiteral("agenda_refused"));

    showPage(home, 6);
    auto *documents = qobject_cast<DesktopFileExplorer *>(home->pageArea()->page(6));
    QVERIFY(documents);
    QTRY_VERIFY_WITH_TIMEOUT(documents->explorer()->awaitingOverlay()->isVisible(), 15000);
    photograph(QStringLiteral("documents_refused"));
    for (const char *action : {"collection.filter", "fs.ls"})
        proxy.refuseAction(action, false);
    // Lifting the refusal must clear the documents' overlay, then the agenda's once it is shown
    // again.
    QTRY_VERIFY_WITH_TIMEOUT(!documents->explorer()->awaitingOverlay()->isVisible(), 15000);
    showPage(home, 5);
    QTRY_VERIFY_WITH_TIMEOUT(!calendar->awaitingOverlay()->isVisible(), 15000);
    // Only the item seeded in `setUpCompany`.
    QCOMPARE(calendar->items().size(), 1);

    // Away: the mark shows, below the tool row rather than over it.
    const auto covered = [home](const QWidget *button) {
        const QRect mark = home->offlineMark()->geometry();
        return QRect(button->mapTo(home, QPoint(0, 0)), button->size()).intersects(mark);
    };
    // Runs while the service is down and the channel is reconnecting, which is when the offline
    // mark shows.
    m_signIn->service().restart([&] {
        QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::reconnecting, 15000);
        showPage(home, 6);
        FileExplorer *explorer = documents->explorer();
        QTRY_VERIFY(home->offlineMark()->isVisible());
        QTest::qWait(500); // the page's entrance
        for (const QWidget *button : {explorer->uploadButton(), explorer->newFolderButton()})
            QVERIFY2(!covered(button), qPrintable(button->objectName()));
        photograph(QStringLiteral("documents_away"));
    });
}

CORVANA_QTEST_MAIN(test_page_loads, TestPageLoads)

#include "test_page_loads.moc"
