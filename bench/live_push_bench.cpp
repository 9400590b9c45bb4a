// What a pushed write costs the client, against the reference service over loopback (offscreen
// platform). The service runs on a thread of its own, so that the client's CPU time is the
// process's less the service thread's.
//
// 1. The account transactions page showing a month of 3,000 records: one pushed entry dated in the
//    middle of the month, with the frames the service sends for it (the entry, then the accounts with
//    their new balances). Measured from the frames' arrival until the page shows the new row, with
//    the loads started and whether the list was emptied meanwhile.
// 2. Frames of back-dated entries on large months: the account transactions page showing an
//    account's month of 10,000, 5,000 and 20,000 records takes one pushed frame of 200, 100 and one
//    entries dated across the month (a crew's bulk write, as the service pushes it). Measured from
//    the frame's arrival until the page shows the new rows.
// 3. The home frame on its dashboard, over a company of 60 employees with a year of timesheet entries
//    and payments: a payment booked today (its ledger frame, then the account and the employee with
//    their new balances). Measured as the client's CPU time from the frames' arrival until every card
//    is quiet again, with the card loads started; and apart, the CPU time of taking the frames (the
//    ledger engine, the cards' and charts' lists and sums brought up to date), which is what the
//    write itself costs: the rest is the repaints that follow, mostly the highlight rings the summary
//    cards play for a changed list.
//
// Each figure is the median and the fastest of several runs, each run with an entry of its own.

#include "bench_timing.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"
#include "wait_helpers.h"

#include "accounts/account_month_state.h"
#include "accounts/account_transactions_widget.h"
#include "accounts/currency_ledger_model.h"
#include "app/home_page_set.h"
#include "dashboard/recent_day_state.h"
#include "dashboard/year_ledger_state.h"
#include "records/account_model.h"
#include "server/collection_service.h"
#include "server/push_dispatch.h"
#include "server/server.h"
#include "shell/controls/custom_date_time_line.h"
#include "shell/home/home.h"
#include "shell/style/app_fonts.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QListView>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <cstdio>
#include <ctime>
#include <pthread.h>

// The medians measured here before the session's ledger engine took the pushes (each page applied
// them itself, entry by entry), on the same seed, in ms.
#define BEFORE_10K 3309
#define BEFORE_5K 1007
#define BEFORE_20K 34
#define BEFORE_ONE_ENTRY 28.9
#define BEFORE_HOME_CPU 260

namespace {

constexpr int Runs = 9;
int seededLedger = 0;
constexpr int Employees = 60;
const QString Bench = QStringLiteral("accounts/bench");
const QDateTime Now(QDate(2025, 11, 14), QTime(10, 0));
const QDate ShownMonth(2025, 10, 1);

// The large months of part 2: an account, its records in October, the entries of the frame, the aim
// and the figure measured before the session's ledger engine took the pushes (median, ms).
struct LargeMonth
{
    const char *key;
    int records;
    int entries;
    double aimMs;
    double beforeMs;
};
const LargeMonth LargeMonths[] = {
    {"big10k", 10000, 200, 50, BEFORE_10K},
    {"big5k", 5000, 100, 25, BEFORE_5K},
    {"big20k", 20000, 1, 5, BEFORE_20K},
};

double cpuMs(clockid_t clock)
{
    timespec time{};
    clock_gettime(clock, &time);
    return time.tv_sec * 1e3 + time.tv_nsec / 1e6;
}

// The service with its company, made, seeded and run on its own thread.
class ServiceThread : public QThread
{
public:
    void run() override
    {
        TestService service;
        m_service = &service;
        pthread_getcpuclockid(pthread_self(), &m_clock);
        seed(service);
        m_ready.release();
        exec();
        m_service = nullptr;
    }

    TestService &service()
    {
        m_ready.acquire();
        m_ready.release();
        return *m_service;
    }
    // The client's CPU time so far: the process's less the service's.
    double clientCpuMs() const { return cpuMs(CLOCK_PROCESS_CPUTIME_ID) - cpuMs(m_clock); }

private:
    static void seed(TestService &service)
    {
        const QString domain = service.company().domain;
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        int serial = 0;
        const auto put = [&](const QString &collection, QString key, QJsonObject record) {
            if (key.isEmpty())
                key = QStringLiteral("s%1").arg(++serial);
            record.insert("_id", collection + '/' + key);
            record.insert("_key", key);
            record.insert("_rev", key);
            record.insert("created_at",
                          double(QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toMSecsSinceEpoch()));
            transaction->put({domain, collection, key}, record);
        };
        const QJsonObject zero{{"TRY", 0}, {"USD", 0}, {"EUR", 0}, {"PLN", 0}, {"AZN", 0}};
        for (const char *key : {"main", "claims", "other_revenues", "other_expenses"})
            put("accounts", key, {{"name", QString()}, {"default_currency", "TRY"}, {"balance", zero}});
        put("accounts", "bench", {{"name", "kasa"}, {"default_currency", "TRY"}, {"balance", zero}});
        put("settings", "company", {{"name", "Bench İnşaat"}});
        for (int e = 0; e < Employees; ++e)
            put("employees", QStringLiteral("e%1").arg(e),
                {{"name", QStringLiteral("personel %1").arg(e)},
                 {"default_currency", "TRY"},
                 {"hourly_wage", QJsonObject{{"TRY", 100}}},
                 {"balance", zero},
                 {"archived", false}});
        for (int p = 0; p < 10; ++p)
            put("projects", QStringLiteral("p%1").arg(p),
                {{"name", QStringLiteral("proje %1").arg(p)},
                 {"default_currency", "TRY"},
                 {"balance", zero}});

        // A year of working days for every employee, and a monthly payment to each.
        for (QDate day(2025, 1, 1); day < Now.date(); day = day.addDays(1)) {
            if (day.dayOfWeek() > 5)
                continue;
            for (int e = 0; e < Employees; ++e)
                put("ledger", {},
                    {{"_from", QStringLiteral("employees/e%1").arg(e)},
                     {"_to", "accounts/claims"},
                     {"project_link_id", QStringLiteral("projects/p%1").arg(e % 10)},
                     {"value", 800},
                     {"currency", "TRY"},
                     {"date", double(QDateTime(day, QTime(8, 0)).toMSecsSinceEpoch())},
                     {"start_time", "08:00"},
                     {"end_time", "17:00"},
                     {"break_time", "01:00"},
                     {"tags", QJsonArray{"tallet"}},
                     {"from_balance", -800},
                     {"to_balance", 800}});
        }
        for (int month = 1; month <= 10; ++month) {
            for (int e = 0; e < Employees; ++e)
                put("ledger", {},
                    {{"_from", "accounts/main"},
                     {"_to", QStringLiteral("employees/e%1").arg(e)},
                     {"value", 15000},
                     {"currency", "TRY"},
                     {"date", double(QDateTime(QDate(2025, month, 28), QTime(12, 0)).toMSecsSinceEpoch())},
                     {"tags", QJsonArray{"payment"}},
                     {"from_balance", -15000},
                     {"to_balance", 15000}});
        }
        // The account page's month: 3,000 movements in October.
        const qint64 monthStart = QDateTime(ShownMonth, QTime(0, 0)).toMSecsSinceEpoch();
        for (int i = 0; i < 3000; ++i) {
            const bool incoming = i % 3 == 0;
            put("ledger", QStringLiteral("m%1").arg(i, 4, 10, QLatin1Char('0')),
                {{"_from", incoming ? QStringLiteral("accounts/other_revenues") : Bench},
                 {"_to", incoming ? Bench : QStringLiteral("employees/e%1").arg(i % Employees)},
                 {"value", 100 + i % 250},
                 {"currency", "TRY"},
                 {"date", double(monthStart + qint64(i) * 880000)},
                 {"description", "Aylık hareket"},
                 {"from_balance", -i},
                 {"to_balance", i}});
        }
        // The large months: records spread over October, in and out of each account.
        const qint64 monthLength =
            QDateTime(ShownMonth.addMonths(1), QTime(0, 0)).toMSecsSinceEpoch() - monthStart;
        for (const LargeMonth &large : LargeMonths) {
            const QString account = QStringLiteral("accounts/") + QLatin1String(large.key);
            put("accounts", QLatin1String(large.key),
                {{"name", QLatin1String(large.key)}, {"default_currency", "TRY"}, {"balance", zero}});
            for (int i = 0; i < large.records; ++i) {
                const bool incoming = i % 3 == 0;
                put("ledger", {},
                    {{"_from", incoming ? QStringLiteral("accounts/other_revenues") : account},
                     {"_to", incoming ? account : QStringLiteral("employees/e%1").arg(i % Employees)},
                     {"value", 100 + i % 250},
                     {"currency", "TRY"},
                     {"date", double(monthStart + qint64(i) * (monthLength - 60000) / large.records)},
                     {"description", "Büyük ay"},
                     {"from_balance", -i},
                     {"to_balance", i}});
            }
        }
        seededLedger = serial;
        transaction->commit();
    }

    TestService *m_service = nullptr;
    clockid_t m_clock{};
    QSemaphore m_ready;
};

// The frames of one write as the service pushes them, taken through a socket of the company.
QStringList writeAndListen(ServiceThread &thread, const QJsonObject &data)
{
    TestService &service = thread.service();
    TestSocket socket(service.url());
    if (!socket.authenticate(service.token()))
        qFatal("the bench socket did not open");
    TestClient client(service.url(), service.token());
    const TestClient::Reply reply = client.run("record.new", data);
    if (!reply.errorCode().isEmpty() || reply.status != 200)
        qFatal("the bench write failed: %s", reply.body.constData());
    QStringList frames;
    for (QString frame = socket.next(); !frame.isEmpty(); frame = socket.next(500))
        frames.append(frame);
    return frames;
}

// `frames` with every pushed ledger entry under a key of its own (`prefix` and its place) and with its
// "ledger_seq" raised by `step` millions: the same write again, as a new one (the session takes a
// write's frame once).
QStringList renumbered(const QStringList &frames, const QString &prefix, int step)
{
    QStringList copies;
    int serial = 0;
    for (const QString &frame : frames) {
        QJsonArray message = QJsonDocument::fromJson(frame.toUtf8()).array();
        const bool many = message.at(1).isArray();
        QJsonArray records = many ? message.at(1).toArray() : QJsonArray{message.at(1)};
        for (qsizetype i = 0; i < records.size(); ++i) {
            QJsonObject record = records.at(i).toObject();
            if (!record.value("_id").toString().startsWith(QLatin1String("ledger/")))
                continue;
            const QString key = prefix + QString::number(serial++);
            record.insert("_id", QStringLiteral("ledger/") + key);
            record.insert("_key", key);
            if (record.contains("ledger_seq"))
                record.insert("ledger_seq", record.value("ledger_seq").toInteger() + qint64(step) * 1000000);
            records.replace(i, record);
        }
        message.replace(1, many ? QJsonValue(records) : records.first());
        copies.append(QString::fromUtf8(QJsonDocument(message).toJson(QJsonDocument::Compact)));
    }
    return copies;
}

void feed(const QStringList &frames)
{
    for (const QString &frame : frames)
        PushDispatch::handleFrame(frame);
}

struct PageRun
{
    double ms;
    int loads;
    bool blanked;
};

// One pushed entry into the shown month: until the page shows it.
PageRun pushIntoPage(AccountTransactionsWidget &page, const QStringList &frames)
{
    const int rows = page.model()->rowCount();
    int loads = 0;
    bool blanked = false;
    QObject watch;
    page.state().loading().listen(&watch, [&loads](bool loading) { loads += loading ? 1 : 0; });
    page.state().ledgers().listen(&watch, [&] { blanked |= page.state().ledgers().isEmpty(); });
    QElapsedTimer timer;
    timer.start();
    feed(frames);
    if (!waitBusyUntil(
            [&] { return page.model()->rowCount() == rows + 1 && !page.state().loading().value(); }, 60000))
        qFatal("the pushed entry did not show");
    page.listView()->viewport()->repaint();
    return {timer.nsecsElapsed() / 1e6, loads, blanked};
}

void printPage(const char *what, const QList<PageRun> &runs)
{
    std::vector<double> times;
    int loads = 0;
    bool blanked = false;
    for (const PageRun &run : runs) {
        times.push_back(run.ms);
        loads += run.loads;
        blanked |= run.blanked;
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-44s median %8.2f ms  fastest %8.2f ms  loads %d in %lld runs  list emptied: %s  "
                "(before: %.1f ms; target under 16 ms, no load)\n",
                what, times[times.size() / 2], times.front(), loads, qlonglong(runs.size()),
                blanked ? "yes" : "no", BEFORE_ONE_ENTRY);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    Clock::setNow(Now);
    ServiceThread thread;
    thread.start();
    TestService &service = thread.service();
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    setCurrentUserId(service.company().userId);
    bool listed = false;
    CollectionService().fetchAllLists(
        &app, [](const QStringList &) { qFatal("the lists did not load"); }, [&listed] { listed = true; });
    if (!waitBusyUntil([&] { return listed; }, 120000))
        qFatal("the lists did not load");

    // 1. The account transactions page.
    RecordObservable<AccountModel> account;
    for (const auto &listedAccount : accountsList().value()) {
        if (listedAccount->id == Bench)
            account.set(listedAccount);
    }
    RecordList<LedgerModel> ledgers;
    {
        AccountTransactionsWidget page(account, ledgers);
        page.resize(900, 800);
        page.show();
        // The page opens on the present month after its first frame; then one month back, as a user
        // goes there.
        if (!QTest::qWaitForWindowExposed(&page) ||
            !waitBusyUntil([&] { return page.state().loading().value(); }, 60000) ||
            !waitBusyUntil([&] { return !page.state().loading().value(); }, 60000))
            qFatal("the page did not open");
        page.monthSelector()->previousMonth();
        if (!waitBusyUntil([&] { return ledgers.size() == 3000 && !page.state().loading().value(); }, 60000))
            qFatal("the month did not load: %lld records, %d rows, loading %d", qlonglong(ledgers.size()),
                   page.model()->rowCount(), int(page.state().loading().value()));
        page.listView()->scrollTo(page.model()->index(1500));

        const qint64 midMonth = QDateTime(ShownMonth.addDays(15), QTime(9, 30)).toMSecsSinceEpoch();
        const QStringList written =
            writeAndListen(thread, {{"collection", "ledger"},
                                    {"record", QJsonObject{{"_from", "accounts/other_revenues"},
                                                           {"_to", Bench},
                                                           {"value", 75},
                                                           {"currency", "TRY"},
                                                           {"description", "Ay ortası"}}},
                                    {"date", QJsonArray{double(midMonth)}}});
        std::printf("account transactions page: %d rows in the month shown, row 1500 in sight\n",
                    page.model()->rowCount());
        QList<PageRun> runs;
        for (int run = 0; run < Runs; ++run)
            runs.append(
                pushIntoPage(page, renumbered(written, QStringLiteral("entry%1x").arg(run), run + 1)));
        printPage(qPrintable(QStringLiteral("one entry pushed (%1 frames):").arg(written.size())), runs);
    }

    // 2. Frames of back-dated entries on large months.
    std::printf("account transactions page, one pushed frame of back-dated entries on a large month:\n");
    for (const LargeMonth &large : LargeMonths) {
        const QString id = QStringLiteral("accounts/") + QLatin1String(large.key);
        RecordObservable<AccountModel> bigAccount;
        for (const auto &listedAccount : accountsList().value()) {
            if (listedAccount->id == id)
                bigAccount.set(listedAccount);
        }
        RecordList<LedgerModel> bigLedgers;
        AccountTransactionsWidget page(bigAccount, bigLedgers);
        page.resize(900, 800);
        page.show();
        if (!QTest::qWaitForWindowExposed(&page) ||
            !waitBusyUntil([&] { return page.state().loading().value(); }, 60000) ||
            !waitBusyUntil([&] { return !page.state().loading().value(); }, 60000))
            qFatal("the page did not open");
        page.monthSelector()->previousMonth();
        if (!waitBusyUntil(
                [&] { return bigLedgers.size() == large.records && !page.state().loading().value(); },
                120000))
            qFatal("the large month did not load");
        page.listView()->scrollTo(page.model()->index(large.records / 2));
        // The entries across the month, each before a share of the records.
        const qint64 start = QDateTime(ShownMonth, QTime(0, 0)).toMSecsSinceEpoch();
        const qint64 length = QDateTime(ShownMonth.addMonths(1), QTime(0, 0)).toMSecsSinceEpoch() - start;
        QJsonArray dates;
        for (int i = 0; i < large.entries; ++i)
            dates.append(double(start + length * (2 * i + 1) / (2 * large.entries) + 7));
        const QStringList written =
            writeAndListen(thread, {{"collection", "ledger"},
                                    {"record", QJsonObject{{"_from", "accounts/other_revenues"},
                                                           {"_to", id},
                                                           {"value", 12.5},
                                                           {"currency", "TRY"},
                                                           {"description", "Geriye tarihli"}}},
                                    {"date", dates}});
        std::vector<double> times;
        for (int run = 0; run < Runs; ++run) {
            const QStringList frames = renumbered(written, QStringLiteral("r%1x").arg(run), run + 1);
            const qsizetype rows = bigLedgers.size();
            QElapsedTimer timer;
            timer.start();
            feed(frames);
            if (!waitBusyUntil(
                    [&] {
                        return bigLedgers.size() == rows + large.entries && !page.state().loading().value();
                    },
                    60000))
                qFatal("the pushed entries did not show");
            page.listView()->viewport()->repaint();
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        std::printf("  %3d back-dated entries on %5d rows:         median %8.2f ms  fastest %8.2f ms  "
                    "(before: %.0f ms; aim under %.0f ms)\n",
                    large.entries, large.records, times[times.size() / 2], times.front(), large.beforeMs,
                    large.aimMs);
    }

    // 3. The home frame on its dashboard.
    installHomePages();
    Home home;
    home.resize(1600, 1000);
    home.show();
    const auto quiet = [&home] {
        for (const RecentDayState *day : home.findChildren<RecentDayState *>()) {
            if (day->isLoading.value())
                return false;
        }
        for (const YearLedgerState *year : home.findChildren<YearLedgerState *>()) {
            if (year->isLoading.value())
                return false;
        }
        return true;
    };
    QTest::qWait(1500);
    if (!waitBusyUntil(quiet, 120000))
        qFatal("the dashboard did not load");
    int cardLoads = 0;
    QObject watch;
    for (RecentDayState *day : home.findChildren<RecentDayState *>())
        day->isLoading.listen(&watch, [&cardLoads](bool loading) { cardLoads += loading ? 1 : 0; });
    for (YearLedgerState *year : home.findChildren<YearLedgerState *>())
        year->isLoading.listen(&watch, [&cardLoads](bool loading) { cardLoads += loading ? 1 : 0; });

    const QStringList payment =
        writeAndListen(thread, {{"collection", "ledger"},
                                {"record", QJsonObject{{"_from", "accounts/main"},
                                                       {"_to", "employees/e1"},
                                                       {"value", 250},
                                                       {"currency", "TRY"},
                                                       {"tags", QJsonArray{"payment"}},
                                                       {"description", "Avans"}}},
                                {"date", QJsonArray{double(Now.toMSecsSinceEpoch())}}});
    std::vector<double> cpu;
    std::vector<double> taking;
    int run = 0;
    const Figures wall = measure(Runs, [&] {
        const QStringList frames = renumbered(payment, QStringLiteral("pay%1x").arg(run), run + 1);
        const double before = thread.clientCpuMs();
        const double takingBefore = cpuMs(CLOCK_THREAD_CPUTIME_ID);
        feed(frames);
        taking.push_back(cpuMs(CLOCK_THREAD_CPUTIME_ID) - takingBefore);
        ++run;
        // Past the cards' old 600 ms wait, then until every load it started has ended.
        QTest::qWait(800);
        if (!waitBusyUntil(quiet, 60000))
            qFatal("the dashboard did not settle");
        cpu.push_back(thread.clientCpuMs() - before);
    });
    // An idle stretch as long as one run's wait, to tell the push's CPU from the idle loop's.
    const double idleBefore = thread.clientCpuMs();
    QTest::qWait(800);
    const double idle = thread.clientCpuMs() - idleBefore;
    std::sort(cpu.begin(), cpu.end());
    std::sort(taking.begin(), taking.end());
    std::printf("home frame, %d employees, %lld ledger records in the year: a payment booked today "
                "(%lld frames)\n",
                Employees, qlonglong(seededLedger + 3000), qlonglong(payment.size()));
    std::printf("  client CPU until quiet:                      median %8.2f ms  fastest %8.2f ms  "
                "card loads %d in %d runs  (idle loop over the same wait %.2f ms; before: %d ms; target "
                "under 10 ms)\n",
                cpu[cpu.size() / 2], cpu.front(), cardLoads, Runs, idle, BEFORE_HOME_CPU);
    std::printf(
        "  of which taking the frames:                  median %8.2f ms  fastest %8.2f ms  (target under "
        "10 ms)\n",
        taking[taking.size() / 2], taking.front());
    Q_UNUSED(wall);

    thread.quit();
    thread.wait();
    return 0;
}
