// The project page's own lists, against the reference service over loopback.
//
// Seeds one project with 20,000 timesheet entries, 2,000 payments, 2,000 expenses and 500 work
// items, then measures the page's five loads from their start until the loading flag clears
// (median and fastest of several runs) and the time one pushed record takes to reach its list:
// a replacement, an append, and an append right after a removal (which rebuilds the row index).

#include "bench_timing.h"
#include "store/record_store.h"
#include "test_service.h"

#include "projects/desktop_projects_account_state.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QTimer>

#include <cstdio>

namespace {

// Starts an in-process TestService, writes a large project's ledger and task records straight into
// its store in one transaction, and points the program's server address and session token at it.
// The load timing builds a fresh DesktopProjectsAccountState for each run and runs a local event
// loop until its loading observable reports false. The push timings then announce single ledger
// records through ledgerChanges, reusing seeded keys, using new keys, or archiving a seeded entry
// before adding a new one.
constexpr int Runs = 5;
const QString Project = QStringLiteral("projects/bench");

void seed(TestService &service)
{
    const QString domain = service.company().domain;
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    // Every record gets _id as collection/key, _key as the key and _rev also set to the key, and
    // is then put under the company's domain through the one open transaction.
    const auto put = [&](const QString &collection, const QString &key, QJsonObject record) {
        record.insert("_id", collection + '/' + key);
        record.insert("_key", key);
        record.insert("_rev", key);
        transaction->put({domain, collection, key}, record);
    };
    put("projects", "bench", {{"name", "köprü"}, {"default_currency", "TRY"}});
    const qint64 day = 86400000;
    // Timesheet entries cycle over 300 employees and 700 days: entry 701 goes to employees/e101
    // (701 % 300) on day 1 (701 % 700).
    for (int i = 0; i < 20000; ++i) {
        put("ledger", QStringLiteral("t%1").arg(i),
            {{"_from", QStringLiteral("employees/e%1").arg(i % 300)},
             {"_to", "accounts/claims"},
             {"project_link_id", Project},
             {"value", 800},
             {"currency", "TRY"},
             {"date", 1700000000000LL + (i % 700) * day},
             {"start_time", "08:00"},
             {"end_time", "17:00"},
             {"tags", QJsonArray{"tallet"}},
             {"description", "Günlük çalışma"}});
    }
    // Each pass writes one payment, from the project to the main account, and one expense, from
    // the main account to the project, both dated i days after the same base.
    for (int i = 0; i < 2000; ++i) {
        put("ledger", QStringLiteral("p%1").arg(i),
            {{"_from", Project},
             {"_to", "accounts/main"},
             {"value", 1500},
             {"currency", "TRY"},
             {"date", 1700000000000LL + i * day},
             {"tags", QJsonArray{"payment"}}});
        put("ledger", QStringLiteral("x%1").arg(i),
            {{"_from", "accounts/main"},
             {"_to", Project},
             {"project_link_id", Project},
             {"value", 75},
             {"currency", "TRY"},
             {"date", 1700000000000LL + i * day},
             {"tags", QJsonArray{"expense", "yakit"}}});
    }
    for (int i = 0; i < 500; ++i) {
        put("task", QStringLiteral("w%1").arg(i),
            {{"project_id", Project},
             {"type", "project"},
             {"name", QStringLiteral("İş %1").arg(i)},
             {"unit_name", "m2"},
             {"unit_price", 12.5},
             {"quantity", 4.0},
             {"amount", 50.0}});
    }
    // One commit for all 24,501 records: 1 project, 20,000 timesheets, 4,000 payments and
    // expenses, and 500 tasks.
    transaction->commit();
}

// Only id and key are set on the model given to the page state.
std::shared_ptr<ProjectModel> project()
{
    auto model = std::make_shared<ProjectModel>();
    model->id = Project;
    model->key = "bench";
    return model;
}

std::shared_ptr<LedgerModel> entry(const QString &key, bool archived = false)
{
    // Every field is fixed except the key and the archived flag, so a seeded key "t…" stands for
    // an existing timesheet and any other key is new.
    return std::make_shared<LedgerModel>(LedgerModel::fromJson({{"_id", "ledger/" + key},
                                                                {"_key", key},
                                                                {"_from", "employees/e1"},
                                                                {"_to", "accounts/claims"},
                                                                {"project_link_id", Project},
                                                                {"value", 900},
                                                                {"currency", "TRY"},
                                                                {"date", 1800000000000LL},
                                                                {"tags", QJsonArray{"tallet"}},
                                                                {"archived", archived}}));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestService service;
    seed(service);
    QString error;
    // The parsed address is dereferenced without a check, so the service URL must parse.
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));

    std::unique_ptr<DesktopProjectsAccountState> state;
    const Figures load = measure(Runs, [&] {
        // The assignment destroys the previous run's state once the new one exists, so each run
        // loads from scratch.
        state = std::make_unique<DesktopProjectsAccountState>(project());
        // The program's own event loop: QTest's waits sleep between rounds, which the in-process
        // service would pay for on every request.
        QEventLoop loop;
        state->loading().listen(&loop, [&loop](bool loading) {
            if (!loading)
                loop.quit();
        });
        // A 60-second guard stops the process instead of hanging if loading never clears; with
        // loop as its context, the guard is dropped when the run's loop is destroyed.
        QTimer::singleShot(60000, &loop, [] { qFatal("the page's loads did not end"); });
        // Started only after the listener is attached, so an early change of the loading flag to
        // false is still seen.
        state->start();
        loop.exec();
    });
    // The sizes come from the last run's state.
    std::printf("project page: %lld timesheet entries, %lld payments, %lld expenses, %lld work items\n",
                qlonglong(state->timesheets().size()), qlonglong(state->payments().size()),
                qlonglong(state->expenses().size()), qlonglong(state->tasks().size()));
    std::printf("  five loads: median %.1f ms, fastest %.1f ms (target under 1000 ms)\n", load.median,
                load.fastest);

    int serial = 0;
    const auto push = [](const std::shared_ptr<LedgerModel> &record) { ledgerChanges().announce({record}); };
    // serial++ % 20000 cycles over the seeded keys t0 to t19999, so every push here replaces an
    // existing entry.
    const Figures replace = measure(200, [&] { push(entry(QStringLiteral("t%1").arg(serial++ % 20000))); });
    // serial only grows, so each "new" key is distinct and every push appends.
    const Figures append = measure(200, [&] { push(entry(QStringLiteral("new%1").arg(serial++))); });
    // Each run archives a seeded entry and then pushes a fresh "late" key; serial grows by two per
    // run and the time covers both pushes.
    const Figures afterRemoval = measure(50, [&] {
        push(entry(QStringLiteral("t%1").arg(serial++ % 20000), true));
        push(entry(QStringLiteral("late%1").arg(serial++)));
    });
    std::printf("  one pushed entry: replace median %.3f ms, append median %.3f ms, removal then append "
                "median %.3f ms (target under 1 ms each)\n",
                replace.median, append.median, afterRemoval.median);
    return 0;
}
