// Ledger writes of the reference service over loopback, with running balances and pushes.
//
// 1. A bulk timesheet write of 100 employees × 31 days (3,100 records): time until the reply and
//    until an authenticated socket has every push of it (ledger records, employees, the claims
//    account), and the cost per record.
// 2. One employee with 10,000 timesheet entries (four a day): a back-dated entry a week back, a
//    month back, in the middle and before all of them, beside an entry after the last. Besides the
//    time until the reply: the bytes pushed to a client for the entry (every frame until the socket
//    is quiet) and the client's CPU time to take those frames in (PushDispatch::handleFrame, as the
//    program's push channel does). The service keeps running balances per endpoint, month and day,
//    so none of these should follow the number of later records.
// 3. Crews of 100 and 1,000 employees: a day's bulk write (one entry each), the next day's, and
//    one back-dated a week, which also touches the claims account's later days. The cost per
//    employee should stay about the same for the larger crew.
// 4. An upgrade: a company of the release before the balance records, whose claims account holds
//    250,000 timesheet entries of 100 employees (2,500 days) with their balances stored in them.
//    First the service starts without upgrading it (its format stored as done), and the first write
//    builds the records of its endpoints from the database's sums within the request; then the
//    service starts as after an update of the program and upgrades it in the background: how long
//    until it is done, the process's peak memory meanwhile (the service runs in it; measured from
//    the moment the service before it stopped), another company's one-entry writes meanwhile
//    (median) and the first write after it. Beside them, on a service of its own, another
//    company's one-entry writes while one company writes an entry in each of 3,600 months in a
//    loop (writer_turns.h; on SQLite every company's writes take turns on one writer).
// 5. Writes during an upgrade: an account of 288,000 entries upgraded quiet, with writes on it, and
//    with writes to two other accounts of the company (upgrade_writes.h): the upgrade's steps and
//    time.
// 6. The ledger's read cache: a company of 100 employees, each with an entry in every month of a
//    century (120,000 entries), read one month: the bytes the cache keeps for that read.
// 7. The one-timesheet-a-day rule's cost: one employee's 1,000, 3,000 and 10,000 daily dates in one
//    write as timesheet entries and as payments, and another company's write beside each
//    (day_rule_writes.h).
//
// Each runs against a service on SQLite and on PostgreSQL (the test support's throw-away cluster,
// which runs without fsync; SQLite syncs each commit); the figures are printed side by side.
// Arguments ("bulk", "backdated", "crews", "upgrade", "upgrade-writes", "cache", "day-rule") run
// only the scenarios named.

#include "day_rule_writes.h"
#include "ledger/ledger_read_cache.h"
#include "ledger/ledger_upgrade.h"
#include "postgres_cluster.h"
#include "process_turns.h"
#include "server/push_dispatch.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"
#include "upgrade_writes.h"
#include "writer_turns.h"

#include <cstdio>
#include <ctime>
#include <functional>
#include <QCoreApplication>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 FirstDay = 1735689600000; // 2025-01-01 UTC
constexpr int Employees = 100;
constexpr int Days = 31;
constexpr int History = 10000;
constexpr int Runs = 5;

QJsonObject timesheet()
{
    return {{"_to", "accounts/claims"},     {"currency", "TRY"},
            {"tags", QJsonArray{"tallet"}}, {"start_time", "08:00"},
            {"end_time", "17:00"},          {"break_time", "01:00"},
            {"wage_multiplier", 1.0},       {"description", "Tallet Girişi"}};
}

// CPU time of the calling thread, in nanoseconds.
qint64 threadCpuNs()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
}

// How a scenario's service stores its records.
using Store = std::function<void(Config &)>;

// One figure of a scenario: what it is and how many milliseconds it took.
using Figures = QList<QPair<QString, double>>;

void seed(TestService &service, const QStringList &ids, const QString &domain = {})
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (const QString &id : ids) {
        const QString key = id.section(u'/', 1);
        transaction->put({domain.isEmpty() ? service.company().domain : domain, id.section(u'/', 0, 0), key},
                         {{"_id", id}, {"_key", key}, {"name", id}});
    }
    transaction->commit();
}

// Waits until the socket has received frames holding `records` ledger records; answers how many
// frames came.
int awaitLedgerRecords(TestSocket &socket, int records)
{
    int frames = 0;
    while (records > 0) {
        const QString frame = socket.next(30000);
        if (frame.isEmpty())
            qFatal("a push did not arrive");
        ++frames;
        const QJsonArray message = QJsonDocument::fromJson(frame.toUtf8()).array();
        if (message.at(0).toString() == u"ledger")
            records -= message.at(1).isArray() ? int(message.at(1).toArray().size()) : 1;
    }
    return frames;
}

// Writes the employees' timesheets of Days days from the run's first day in one request; answers
// when the reply came, in ms from timer's start.
double writeDays(TestClient &client, const QStringList &employees, int run, QElapsedTimer &timer)
{
    QJsonArray dates, items;
    for (int d = 0; d < Days; ++d)
        dates.append(FirstDay + (run * Days + d) * Day);
    for (int i = 0; i < Employees; ++i)
        items.append(
            QJsonObject{{"_from", employees.at(i)}, {"hourly_wage", 50 + i}, {"value", 400 + i * 8.25}});
    timer.start();
    const auto reply = client.run(
        "record.new",
        {{"collection", "ledger"}, {"record", timesheet()}, {"date", dates}, {"_employees", items}});
    const double replyMs = timer.nsecsElapsed() / 1e6;
    if (reply.object().contains("error"))
        qFatal("bulk write failed: %s", reply.body.constData());
    return replyMs;
}

Figures bulkWrite(const Store &store)
{
    TestService service(store);
    QStringList employees;
    for (int i = 0; i < Employees; ++i)
        employees << QStringLiteral("employees/e%1").arg(i);
    seed(service, employees + QStringList{"accounts/claims"});
    // The same write for another company first, so that the runs measure a service and a database
    // that have been working (their memory and caches), not their start; this company stays empty.
    {
        const TestService::Company other = service.createCompany(QStringLiteral("Başka İnşaat"));
        seed(service, employees + QStringList{"accounts/claims"}, other.domain);
        TestClient warm(service.url(), other.token);
        QElapsedTimer timer;
        writeDays(warm, employees, 0, timer);
    }
    TestClient client(service.url(), service.token());
    TestSocket socket(service.url());
    if (!socket.authenticate(service.token()))
        qFatal("the socket did not authenticate");

    Figures figures;
    for (int run = 0; run < Runs; ++run) {
        QElapsedTimer timer;
        const double replyMs = writeDays(client, employees, run, timer);
        awaitLedgerRecords(socket, Employees * Days);
        const double pushedMs = timer.nsecsElapsed() / 1e6;
        while (!socket.next(200).isEmpty()) { // the employees and the claims account
        }
        const QString label =
            QStringLiteral("run %1 (%2 records stored before)").arg(run + 1).arg(run * Employees * Days);
        figures.append({label + QStringLiteral(": reply"), replyMs});
        figures.append({label + QStringLiteral(": all pushes"), pushedMs});
    }
    return figures;
}

Figures backDatedInsert(const Store &store)
{
    TestService service(store);
    seed(service, {"employees/ali", "accounts/claims"});
    TestClient client(service.url(), service.token());
    TestSocket socket(service.url());
    if (!socket.authenticate(service.token()))
        qFatal("the socket did not authenticate");

    QJsonArray dates;
    for (int d = 0; d < History; ++d)
        dates.append(FirstDay + d * (Day / 4));
    const auto history = client.run(
        "record.new", {{"collection", "ledger"},
                       {"record", timesheet()},
                       {"date", dates},
                       {"_employees", QJsonArray{QJsonObject{{"_from", "employees/ali"}, {"value", 400}}}}});
    if (history.object().contains("error"))
        qFatal("history write failed: %s", history.body.constData());
    while (!socket.next(500).isEmpty()) {
    }

    Figures figures;
    const qint64 last = FirstDay + (History - 1) * (Day / 4);
    const struct
    {
        const char *name;
        qint64 date;
        int later;
    } positions[] = {{"a week back", last - 7 * Day + 1, 28},
                     {"a month back", last - 30 * Day + 1, 120},
                     {"in the middle", FirstDay + (History / 2) * (Day / 4) - 1, History / 2},
                     {"before all", FirstDay - Day, History},
                     {"after the last", last + Day, 0}};
    const auto median = [](QList<double> values) {
        std::sort(values.begin(), values.end());
        return values.at(values.size() / 2);
    };
    for (const auto &position : positions) {
        QList<double> times, bytes, clientCpu;
        for (int run = 0; run < Runs; ++run) {
            QElapsedTimer timer;
            timer.start();
            const auto reply = client.run(
                "record.new",
                {{"collection", "ledger"},
                 {"record", timesheet()},
                 // A millisecond apart: a timesheet entry of the same employee and date would be left out.
                 {"date", QJsonArray{position.date + run}},
                 {"_employees", QJsonArray{QJsonObject{{"_from", "employees/ali"}, {"value", 1}}}}});
            times << timer.nsecsElapsed() / 1e6;
            if (reply.object().contains("error"))
                qFatal("insert failed: %s", reply.body.constData());
            QStringList frames;
            for (QString frame = socket.next(300); !frame.isEmpty(); frame = socket.next(300))
                frames << frame;
            double frameBytes = 0;
            const qint64 cpuBefore = threadCpuNs();
            for (const QString &frame : std::as_const(frames)) {
                frameBytes += frame.toUtf8().size();
                PushDispatch::handleFrame(frame);
            }
            clientCpu << (threadCpuNs() - cpuBefore) / 1e6;
            bytes << frameBytes;
        }
        const QString label = QStringLiteral("%1 (%2 later)").arg(position.name).arg(position.later);
        figures.append({label + QStringLiteral(": reply ms"), median(times)});
        figures.append({label + QStringLiteral(": bytes pushed"), median(bytes)});
        figures.append({label + QStringLiteral(": client CPU ms"), median(clientCpu)});
    }
    return figures;
}

Figures crews(const Store &store)
{
    Figures figures;
    for (const int crew : {100, 1000}) {
        TestService service(store);
        QStringList employees;
        QJsonArray items;
        for (int i = 0; i < crew; ++i) {
            employees << QStringLiteral("employees/e%1").arg(i);
            items.append(
                QJsonObject{{"_from", employees.last()}, {"hourly_wage", 50}, {"value", 400 + i * 0.5}});
        }
        seed(service, employees + QStringList{"accounts/claims"});
        TestClient client(service.url(), service.token());

        const struct
        {
            const char *name;
            qint64 date;
        } writes[] = {
            {"first day", FirstDay + 7 * Day}, {"next day", FirstDay + 8 * Day}, {"a week back", FirstDay}};
        for (const auto &write : writes) {
            QElapsedTimer timer;
            timer.start();
            const auto reply = client.run("record.new", {{"collection", "ledger"},
                                                         {"record", timesheet()},
                                                         {"date", QJsonArray{write.date}},
                                                         {"_employees", items}});
            const double ms = timer.nsecsElapsed() / 1e6;
            if (reply.object().contains("error"))
                qFatal("crew write failed: %s", reply.body.left(300).constData());
            figures.append({QStringLiteral("%1 employees, %2").arg(crew).arg(write.name), ms});
        }
    }
    return figures;
}

constexpr int UpgradeEntries = 250000;

void resetPeak()
{
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly))
        refs.write("5");
}

void storeFormat(TestService &service, int format)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    LedgerUpgrade::storeFormat(*transaction, format);
    transaction->commit();
}

// The totals of the ledger's endpoints as the release before the balance records kept them.
void storeEarlierTotals(TestService &service, const QStringList &employees)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    const qint64 each = qint64(UpgradeEntries / employees.size()) * 4000000;
    for (const QString &employee : employees)
        transaction->put({service.company().domain, "ledger_totals", employee},
                         {{"endpoint", employee}, {"units", QJsonObject{{"TRY", QString::number(-each)}}}});
    transaction->put({service.company().domain, "ledger_totals", "accounts/claims"},
                     {{"endpoint", "accounts/claims"},
                      {"units", QJsonObject{{"TRY", QString::number(each * employees.size())}}}});
    transaction->commit();
}

// A timesheet entry of 400 a day per employee into the claims account, as the release before the
// balance records stored it: with the balances after it.
void seedEarlierLedger(TestService &service, const QStringList &employees)
{
    constexpr int Batch = 10000;
    double claims = 0;
    QHash<QString, double> own;
    for (int start = 0; start < UpgradeEntries; start += Batch) {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        for (int i = start; i < std::min(start + Batch, UpgradeEntries); ++i) {
            const QString employee = employees.at(i % employees.size());
            const qint64 date = FirstDay + (i / employees.size()) * Day;
            const QString key = QStringLiteral("u%1").arg(i, 6, 10, QChar(u'0'));
            QJsonObject entry = timesheet();
            entry.insert("_id", "ledger/" + key);
            entry.insert("_key", key);
            entry.insert("_from", employee);
            entry.insert("value", 400);
            entry.insert("date", date);
            entry.insert("created_at", date);
            entry.insert("from_balance", own[employee] -= 400);
            entry.insert("to_balance", claims += 400);
            transaction->put({service.company().domain, "ledger", key}, entry);
        }
        transaction->commit();
    }
    storeEarlierTotals(service, employees);
    // An upgrade meets data that has been there for a while: PostgreSQL's statistics know it (the
    // SQLite store analyzes the file when it opens it).
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    if (PostgresConnection *connection = transaction->postgres())
        connection->exec(QStringLiteral("ANALYZE records"));
    transaction->commit();
}

double timedBooking(TestClient &client, const QString &employee, qint64 date)
{
    QElapsedTimer timer;
    timer.start();
    const auto reply = client.run(
        "record.new", {{"collection", "ledger"},
                       {"record", timesheet()},
                       {"date", QJsonArray{date}},
                       {"_employees", QJsonArray{QJsonObject{{"_from", employee}, {"value", 1}}}}});
    const double ms = timer.nsecsElapsed() / 1e6;
    if (reply.object().contains("error"))
        qFatal("write failed: %s", reply.body.left(300).constData());
    return ms;
}

Figures upgrade(const Store &store)
{
    // The other company writes as fast as it is answered.
    TestService service([&](Config &c) {
        store(c);
        c.userRequestsPerMinute = 1000000;
    });
    QStringList employees;
    for (int i = 0; i < Employees; ++i)
        employees << QStringLiteral("employees/e%1").arg(i);
    seed(service, employees + QStringList{"accounts/claims"});
    const TestService::Company other = service.createCompany(QStringLiteral("Başka İnşaat"));
    seed(service, {"employees/b", "accounts/claims"}, other.domain);
    seedEarlierLedger(service, employees);
    const qint64 backDated = FirstDay + 1000 * Day + 1;
    Figures figures;

    // Not upgraded: the first write builds its endpoints' records from sums.
    storeFormat(service, LedgerUpgrade::Format);
    service.restart();
    while (!service.service().ledgerUpgrade().idle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    {
        TestClient client(service.url(), service.token());
        resetPeak();
        figures.append({QStringLiteral("without it, a first write building from sums (ms)"),
                        timedBooking(client, employees.first(), backDated)});
        figures.append({QStringLiteral("  then a write into another unbuilt day (ms)"),
                        timedBooking(client, employees.at(2), backDated + 400 * Day)});
        figures.append({QStringLiteral("  peak resident memory of the process (MB)"), residentMb("VmHWM:")});
    }

    // Upgraded at start.
    storeEarlierTotals(service, employees);
    storeFormat(service, 1);
    figures.append({QStringLiteral("resident memory before the restart (MB)"), residentMb("VmRSS:")});
    QElapsedTimer timer;
    timer.start();
    service.restart([] { resetPeak(); });
    QList<double> during;
    double peakAnonymous = 0;
    {
        TestClient otherClient(service.url(), other.token);
        for (int i = 0; !service.service().ledgerUpgrade().idle(); ++i) {
            during << timedBooking(otherClient, "employees/b", FirstDay + i * Day);
            peakAnonymous = std::max(peakAnonymous, residentMb("RssAnon:"));
        }
    }
    const double upgradeMs = timer.nsecsElapsed() / 1e6;
    const double peak = residentMb("VmHWM:");
    TestClient client(service.url(), service.token());
    const double first = timedBooking(client, employees.at(1), backDated);
    std::sort(during.begin(), during.end());
    figures.append({QStringLiteral("upgrade of 250,000 entries at start (ms)"), upgradeMs});
    figures.append({QStringLiteral("  peak resident memory of the process (MB)"), peak});
    figures.append({QStringLiteral("  of it not file pages, at most (MB, sampled)"), peakAnonymous});
    figures.append({QStringLiteral("  another company's writes during it (count)"), double(during.size())});
    figures.append(
        {QStringLiteral("  their median (ms)"), during.isEmpty() ? 0 : during.at(during.size() / 2)});
    figures.append({QStringLiteral("  the slowest (ms)"), during.isEmpty() ? 0 : during.last()});
    figures.append({QStringLiteral("first write after it, back-dated (ms)"), first});

    const WriterTurns::Figures turns = WriterTurns::measure(store);
    if (turns.heavyAlone != u"stored")
        qFatal("the heavy write was answered %s", qPrintable(turns.heavyAlone));
    figures.append(
        {QStringLiteral("one write of 3,600 months, each its own (ms)"), double(turns.heavyAloneMs)});
    figures.append({QStringLiteral("  another company's write, quiet (median ms)"), turns.quietMs});
    figures.append({QStringLiteral("  the same while such writes loop (median ms)"), turns.loadedMs});
    figures.append({QStringLiteral("  the slowest (ms)"), turns.loadedMaxMs});
    figures.append({QStringLiteral("  the loop's writes meanwhile (count)"), double(turns.heavyDone)});
    return figures;
}

Figures upgradeWithWrites(const Store &store)
{
    Figures figures;
    for (const UpgradeWrites::Figures &run : UpgradeWrites::measure(store)) {
        figures.append({run.name + QStringLiteral(": steps"), double(run.steps)});
        figures.append({QStringLiteral("  time (ms)"), run.ms});
        figures.append({QStringLiteral("  writes during it (count)"), double(run.writes)});
        figures.append({QStringLiteral("  ended (1 yes, 0 stopped)"), run.ended ? 1.0 : 0.0});
    }
    return figures;
}

Figures readCacheBytes(const Store &store)
{
    constexpr int Months = 1200;
    const auto monthStart = [](int month) {
        return QDateTime(QDate(1900, 1, 1).addMonths(month), QTime(0, 0), Qt::UTC).toMSecsSinceEpoch();
    };
    TestService service(store);
    QStringList employees;
    for (int i = 0; i < Employees; ++i)
        employees << QStringLiteral("employees/e%1").arg(i);
    seed(service, employees + QStringList{"accounts/claims"});
    while (!service.service().ledgerUpgrade().idle()) // the start's own work
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        for (int i = 0; i < Employees; ++i) {
            for (int month = 0; month < Months; ++month) {
                QJsonObject entry = timesheet();
                const QString key = QStringLiteral("h%1-%2").arg(i).arg(month);
                entry.insert("_key", key);
                entry.insert("_from", employees.at(i));
                entry.insert("value", 400);
                entry.insert("date", monthStart(month));
                entry.insert("created_at", monthStart(month));
                transaction->put({service.company().domain, "ledger", key}, entry);
            }
        }
        transaction->commit();
    }
    TestClient client(service.url(), service.token());
    // Writes that build the endpoints' records, ten employees each.
    for (int first = 0; first < Employees; first += 10) {
        QJsonArray items;
        for (int i = first; i < first + 10; ++i)
            items.append(QJsonObject{{"_from", employees.at(i)}, {"hourly_wage", 50}, {"value", 400}});
        const auto built = client.run("record.new", {{"collection", "ledger"},
                                                     {"record", timesheet()},
                                                     {"date", QJsonArray{monthStart(Months - 1)}},
                                                     {"_employees", items}});
        if (built.object().contains("error"))
            qFatal("the write failed: %s", built.body.constData());
    }
    const auto read = client.run("collection.filter",
                                 {{"collection", "ledger"},
                                  {"query", "(r.date >= @from) AND (r.date < @to)"},
                                  {"vars", QJsonObject{{"from", monthStart(605)}, {"to", monthStart(606)}}}});
    if (read.object().value("result").toArray().size() != Employees)
        qFatal("the month's read failed: %s", read.body.left(200).constData());
    return {{QStringLiteral("kept after one month's read (MB)"),
             service.service().ledgerReadCache().bytes() / 1048576.0}};
}

Figures dayRule(const Store &store)
{
    return DayRuleWrites::run(store);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const Store sqlite = [](Config &) {};
    const Store postgresql = [](Config &c) { c.database = PostgresCluster::shared().createDatabase(); };
    const struct
    {
        const char *name;
        const char *title;
        Figures (*run)(const Store &);
    } scenarios[] = {
        {"bulk", "bulk write, 100 employees x 31 days = 3,100 records (ms)", &bulkWrite},
        {"backdated", "one entry into an employee with 10,000 entries (median of 5)", &backDatedInsert},
        {"crews", "a crew's daily bulk write (one entry per employee), then one back-dated a week (ms)",
         &crews},
        {"upgrade", "an upgraded company: 250,000 entries of 100 employees into one claims account",
         &upgrade},
        {"upgrade-writes", "an upgrade of 288,000 entries with writes during it (steps, ms)",
         &upgradeWithWrites},
        {"cache", "the read cache: 100 employees x 1,200 months, one month read", &readCacheBytes},
        {"day-rule", "one employee's daily dates in one write, and another company's write beside it (ms)",
         &dayRule},
    };
    // Names given on the command line run only those scenarios.
    const QStringList chosen = app.arguments().mid(1);
    for (const auto &scenario : scenarios) {
        if (!chosen.isEmpty() && !chosen.contains(QLatin1String(scenario.name)))
            continue;
        const Figures onSqlite = scenario.run(sqlite);
        const Figures onPostgres = scenario.run(postgresql);
        std::printf("%s:\n  %-52s %10s %10s %7s\n", scenario.title, "", "sqlite", "postgresql", "ratio");
        for (qsizetype i = 0; i < onSqlite.size(); ++i) {
            std::printf("  %-52s %10.1f %10.1f %6.2fx\n", qPrintable(onSqlite.at(i).first),
                        onSqlite.at(i).second, onPostgres.at(i).second,
                        onPostgres.at(i).second / onSqlite.at(i).second);
        }
        std::fflush(stdout);
    }
    return 0;
}
