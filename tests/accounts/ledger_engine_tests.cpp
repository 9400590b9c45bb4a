// The session's ledger engine under the pages that show months: loads that overlap pushes, large
// frames of back-dated entries, pushes repeated, and the memory it keeps between loads.

#include "test_account_ledger.h"

#include "accounts_fixture.h"
#include "heard_changes.h"
#include "ledger_scenario.h"

#include "accounts/account_month_state.h"
#include "records/account_model.h"
#include "records/ledger_model.h"
#include "server/ledger_engine.h"
#include "server/month_loader.h"
#include "server/push_channel.h"
#include "tallet/employee_month_loader.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QTest>

#include <algorithm>

namespace {

// An account's month and an employee's month as their pages hold them.
struct ShownMonths
{
    ShownMonths(const QString &account, const QString &employee)
    {
        accountRecord.set(AccountsFixture::listed(account));
        accountMonth = std::make_unique<AccountMonthState>(AccountMonthState::Kind::Transactions,
                                                           accountRecord, ledgers);
        employeeMonth = EmployeeMonth::loader(employee, &employeePage);
        for (MonthLoader *loader : {&accountMonth->loader(), employeeMonth})
            QObject::connect(loader, &MonthLoader::loadStarted, &employeePage, [this] { ++loadsStarted; });
        ledgers.listen(&employeePage, [this] { emptied |= ledgers.isEmpty(); });
        accountMonth->setMonth(Clock::now());
        employeeMonth->setMonth(Clock::now());
    }

    bool loading() { return accountMonth->loading().value() || employeeMonth->isLoading().value(); }

    // Both months equal what a fresh load of December gives.
    bool equalFreshLoads(const LedgerScenario &scenario) const
    {
        return LedgerScenario::monthBalances(ledgers.value()) ==
                   LedgerScenario::freshDecember(AccountMonthState::monthQuery(), "id", scenario.a1) &&
               LedgerScenario::monthBalances(employeeMonth->records()) ==
                   LedgerScenario::freshDecember(EmployeeMonth::query(), "employeid", scenario.e1);
    }

    RecordObservable<AccountModel> accountRecord;
    RecordList<LedgerModel> ledgers;
    std::unique_ptr<AccountMonthState> accountMonth;
    QObject employeePage;
    MonthLoader *employeeMonth = nullptr;
    int loadsStarted = 0;
    bool emptied = false;
};

// Whether the proxy holds the reply to a month load with `variable` among its variables.
bool holdsLoadOf(AccountsFixture &fixture, const QString &variable)
{
    for (int i = 0; i < fixture.proxy().heldCount(); ++i) {
        if (fixture.proxy().heldRequest(i).data.value("vars").toObject().contains(variable))
            return true;
    }
    return false;
}

// Writes one record on each of `dates` in one request (one frame); waits for its push.
void bulk(AccountsFixture &fixture, const QJsonObject &record, const QList<qint64> &dates)
{
    QJsonArray days;
    for (const qint64 date : dates)
        days.append(double(date));
    HeardChanges<LedgerModel> heard(ledgerChanges());
    QJsonObject full = record;
    full.insert("currency", "TRY");
    fixture.write("ledger", full, {{"date", days}});
    if (!waitUntil([&] { return heard.records().size() >= dates.size(); }))
        qWarning("the push of %lld entries did not arrive", qlonglong(dates.size()));
}

// `count` moments spread over December 2024, each `offset` ms past its place.
QList<qint64> acrossDecember(int count, qint64 offset)
{
    const qint64 start = QDateTime(QDate(2024, 12, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const qint64 length = QDateTime(QDate(2025, 1, 1), QTime(0, 0)).toMSecsSinceEpoch() - start;
    QList<qint64> dates;
    for (int i = 0; i < count; ++i)
        dates.append(start + length * i / count + offset);
    return dates;
}

} // namespace

// Replies that come late while writes of the account, of the employee and of others are pushed:
// each month loads once, keeps showing (and following) its rows meanwhile, and then shows what a
// fresh load shows.
void TestAccountLedger::pushDuringLoadLoadsOnce()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    ShownMonths months(scenario.a1, scenario.e1);
    QVERIFY(waitUntil([&] { return !months.loading(); }));
    QCOMPARE(months.ledgers.size(), 9);
    months.loadsStarted = 0;

    // Both months load again (as after a reconnection); their replies wait while writes are pushed.
    fixture.proxy().holdAction("collection.filter");
    months.accountMonth->loadLedgers();
    months.employeeMonth->load();
    QVERIFY(waitUntil([&] { return holdsLoadOf(fixture, "id") && holdsLoadOf(fixture, "employeid"); }));
    const qint64 nov20 = QDateTime(QDate(2024, 11, 20), QTime(12, 0)).toMSecsSinceEpoch();
    const QString joined =
        scenario
            .book({{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 12}}, LedgerScenario::december(5))
            .value("_id")
            .toString();
    scenario.book({{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 30}}, nov20);
    scenario.book({{"_from", scenario.b}, {"_to", "accounts/other_expenses"}, {"value", 4}},
                  LedgerScenario::december(3));
    scenario.book({{"_from", scenario.e1}, {"_to", "accounts/claims"}, {"value", 250}}, nov20);
    // The rows shown take the pushes while the loads wait.
    QVERIFY(months.loading());
    QCOMPARE(months.ledgers.size(), 10);
    QVERIFY(latestWithId(months.ledgers.value(), joined));
    fixture.proxy().stopHolding("collection.filter");
    fixture.proxy().releaseAll();
    QVERIFY(waitUntil([&] { return !months.loading(); }));
    QTest::qWait(300);

    QCOMPARE(months.loadsStarted, 2);
    QVERIFY(!months.loading());
    QVERIFY(!months.emptied);
    QVERIFY(months.equalFreshLoads(scenario));
}

// One frame of many entries dated across a month of many rows (a crew's bulk write): each month
// shows what a fresh load shows, without loading.
void TestAccountLedger::largeBackDatedFrame()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    bulk(fixture, {{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 3.33}}, acrossDecember(150, 0));
    ShownMonths months(scenario.a1, scenario.e1);
    QVERIFY(waitUntil([&] { return !months.loading(); }));
    QCOMPARE(months.ledgers.size(), 159);
    months.loadsStarted = 0;

    HeardChanges<LedgerModel> joined(ledgerChanges());
    bulk(fixture, {{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 7.5}},
         acrossDecember(40, 1000));
    QCOMPARE(months.ledgers.size(), 199);
    QVERIFY(months.equalFreshLoads(scenario));
    // The pushed records are every listener's: a month moves its rows of them in copies.
    const QList<std::shared_ptr<LedgerModel>> pushed = joined.records();
    const QStringList pushedBalances = LedgerScenario::monthBalances(pushed);
    // Timesheet entries of the employee, one of them back in November.
    QList<qint64> days = acrossDecember(40, 2000);
    days.append(QDateTime(QDate(2024, 11, 28), QTime(8, 0)).toMSecsSinceEpoch());
    bulk(fixture, {{"_from", scenario.e1}, {"_to", "accounts/claims"}, {"value", 99.99}}, days);
    QCOMPARE(months.employeeMonth->records().size(), 150 + 2 + 40);
    QVERIFY(months.equalFreshLoads(scenario));
    // One entry of the account back in November moves every row of its December.
    bulk(fixture, {{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 1.25}},
         {QDateTime(QDate(2024, 11, 28), QTime(8, 0)).toMSecsSinceEpoch()});
    QVERIFY(months.equalFreshLoads(scenario));
    QCOMPARE(LedgerScenario::monthBalances(pushed), pushedBalances);
    QCOMPARE(months.loadsStarted, 0);
}

// A write counted once: an entry archived twice (the second time by a screen that still showed it,
// which an earlier service pushed again without "ledger_seq"), with a load of each month between the
// two, and an entry the month's load counts already when its push arrives.
void TestAccountLedger::pushCountedOnce()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    const qint64 nov20 = QDateTime(QDate(2024, 11, 20), QTime(12, 0)).toMSecsSinceEpoch();
    const QString earlier =
        scenario.book({{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 40}}, nov20)
            .value("_id")
            .toString();
    ShownMonths months(scenario.a1, scenario.e1);
    QVERIFY(waitUntil([&] { return !months.loading(); }));

    HeardChanges<LedgerModel> heard(ledgerChanges());
    QVERIFY(fixture.archiveLedger({earlier}));
    QVERIFY(waitUntil([&] { return heard.has(earlier); }));
    QVERIFY(months.equalFreshLoads(scenario));
    months.accountMonth->loadLedgers();
    months.employeeMonth->load();
    QVERIFY(waitUntil([&] { return !months.loading(); }));
    // Archived again, the service changes and pushes nothing; an earlier service pushed it once more
    // without "ledger_seq", which moves nothing either.
    auto again = std::make_shared<LedgerModel>(*heard.latest(earlier));
    again->ledgerSeq.reset();
    QVERIFY(fixture.archiveLedger({earlier}));
    ledgerChanges().announce({again});
    QVERIFY(months.equalFreshLoads(scenario));
    // The same frame of a write again: nothing moves twice.
    heard.clear();
    const QString written =
        scenario.book({{"_from", "accounts/other_revenues"}, {"_to", scenario.a1}, {"value", 6}}, nov20)
            .value("_id")
            .toString();
    ledgerChanges().announce({heard.latest(written)});
    QVERIFY(months.equalFreshLoads(scenario));
}

void TestAccountLedger::lateFrameKeepsArchivedOut_data()
{
    QTest::addColumn<QDate>("today");
    QTest::newRow("month with rows") << QDate(2024, 12, 15);
    // No row tells what the load read: its page does.
    QTest::newRow("month without rows") << QDate(2025, 1, 15);
}

// An entry written and archived while the frames wait, and both months loaded after that: its frames,
// coming after the loads, never put the entry back, not even until the archive's frame.
void TestAccountLedger::lateFrameKeepsArchivedOut()
{
    QFETCH(QDate, today);
    Clock::setNow(QDateTime(today, QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    ShownMonths months(scenario.a1, scenario.e1);
    QVERIFY(waitUntil([&] { return !months.loading(); }));
    const bool december = today.month() == 12;
    QCOMPARE(months.ledgers.isEmpty(), !december);
    QCOMPARE(months.employeeMonth->records().isEmpty(), !december);

    socketChannel().holdFrames(true);
    const QString gone = scenario
                             .book({{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 70}},
                                   QDateTime(today.addDays(-6), QTime(12, 0)).toMSecsSinceEpoch())
                             .value("_id")
                             .toString();
    QVERIFY(fixture.archiveLedger({gone}));
    QVERIFY(waitUntil([&] { return socketChannel().heldFrames().filter(gone).size() >= 2; }));
    months.accountMonth->loadLedgers();
    months.employeeMonth->load();
    QVERIFY(waitUntil([&] { return !months.loading(); }));

    bool shown = false;
    months.ledgers.listen(&months.employeePage,
                          [&] { shown |= bool(latestWithId(months.ledgers.value(), gone)); });
    QObject::connect(months.employeeMonth, &MonthLoader::pushed, &months.employeePage,
                     [&] { shown |= bool(latestWithId(months.employeeMonth->records(), gone)); });
    socketChannel().holdFrames(false);
    QVERIFY(socketChannel().heldFrames().isEmpty());
    QVERIFY(!shown);
    if (december)
        QVERIFY(months.equalFreshLoads(scenario));
    else
        QVERIFY(months.ledgers.isEmpty() && months.employeeMonth->records().isEmpty());
}

// A frame of many entries in which a row comes back at an earlier place (the same entry pushed again
// with another date): it stays one row, which a later push of it finds and replaces.
void TestAccountLedger::rowMovedEarlierStaysOne()
{
    const qint64 start = QDateTime(QDate(2024, 12, 1), QTime(0, 0)).toMSecsSinceEpoch();
    const auto entry = [start](int key, int day, qint64 seq) {
        auto entry = std::make_shared<LedgerModel>();
        entry->id = QStringLiteral("ledger/r%1").arg(key);
        entry->from = QStringLiteral("accounts/a");
        entry->to = QStringLiteral("accounts/b");
        entry->value = 1;
        entry->date = double(start + day * 86400000LL + key);
        entry->ledgerSeq = seq;
        return entry;
    };
    const auto copies = [](const LedgerRows &rows, const QString &id) {
        return std::count_if(rows.rows().cbegin(), rows.rows().cend(),
                             [&id](const auto &row) { return row->id.toString() == id; });
    };
    LedgerRows rows;
    LedgerRows::Records loaded;
    for (int key = 0; key < 20; ++key)
        loaded.append(entry(key, key + 1, 1));
    rows.reset({QStringLiteral("accounts/a"), start, start + 31 * 86400000LL}, loaded, true);
    // More entries than join one by one: the rows are merged in one pass.
    LedgerRows::Records frame{entry(15, 0, 2)};
    for (int key = 100; key < 110; ++key)
        frame.append(entry(key, 20, 2));
    rows.apply(frame);
    QCOMPARE(rows.rows().size(), 30);
    QCOMPARE(rows.rows().first()->id.toString(), QStringLiteral("ledger/r15"));
    rows.apply({entry(15, 25, 3)});
    QCOMPARE(copies(rows, QStringLiteral("ledger/r15")), 1);
    QCOMPARE(rows.rows().size(), 30);
}

// The engine remembers the numbers of a bounded count of frames, however many a session hears.
void TestAccountLedger::engineMemoryBounded()
{
    LedgerEngine &engine = LedgerEngine::session();
    const auto frame = [](qint64 seq) {
        auto entry = std::make_shared<LedgerModel>();
        entry->id = QStringLiteral("ledger/x%1").arg(seq);
        entry->ledgerSeq = seq;
        return LedgerRows::Records{entry};
    };
    for (qint64 seq = 1; seq <= qint64(LedgerEngine::kRemembered) * 3; ++seq)
        QVERIFY(engine.isNewFrame(frame(seq)));
    QVERIFY(engine.rememberedCount() <= LedgerEngine::kRemembered);
    QVERIFY(!engine.isNewFrame(frame(qint64(LedgerEngine::kRemembered) * 3)));
    QVERIFY(!engine.isNewFrame(frame(5)));
    QVERIFY(engine.isNewFrame(frame(qint64(LedgerEngine::kRemembered) * 3 + 1)));
}

// A second page of the employee's month (the movement list beside the summary) takes the rows the
// first one shows, loaded and current, without a load of its own; both take later pushes once, so a
// back-dated write moves each page's balances as a fresh load shows them. A month that no page shows
// current loads: another month, or the same one while the push channel is away.
void TestAccountLedger::monthShownElsewhereTakenWithoutLoad()
{
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    QObject pages;
    MonthLoader *first = EmployeeMonth::loader(scenario.e1, &pages);
    first->setMonth(Clock::now());
    QVERIFY(waitUntil([&] { return first->isLoaded().value(); }));
    QCOMPARE(fixture.loadVars("employeid").size(), 1);

    MonthLoader *second = EmployeeMonth::loader(scenario.e1, &pages);
    int answered = 0;
    QObject::connect(second, &MonthLoader::answered, &pages, [&answered] { ++answered; });
    second->setMonth(Clock::now());
    QCOMPARE(answered, 1);
    QVERIFY(second->isLoaded().value());
    QVERIFY(!second->isLoading().value());
    const QStringList fresh = LedgerScenario::freshDecember(EmployeeMonth::query(), "employeid", scenario.e1);
    QCOMPARE(LedgerScenario::monthBalances(second->records()), fresh);

    // Pushes move the balances of both, each once.
    bulk(fixture, {{"_from", scenario.e1}, {"_to", "accounts/claims"}, {"value", 42.5}},
         {QDateTime(QDate(2024, 11, 28), QTime(8, 0)).toMSecsSinceEpoch(), LedgerScenario::december(2)});
    scenario.book({{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 8}}, LedgerScenario::december(1));
    const QStringList moved = LedgerScenario::freshDecember(EmployeeMonth::query(), "employeid", scenario.e1);
    QVERIFY(moved != fresh);
    QCOMPARE(LedgerScenario::monthBalances(first->records()), moved);
    QCOMPARE(LedgerScenario::monthBalances(second->records()), moved);
    delete first;
    scenario.book({{"_from", scenario.a1}, {"_to", scenario.e1}, {"value", 3}}, LedgerScenario::december(1));
    QCOMPARE(LedgerScenario::monthBalances(second->records()),
             LedgerScenario::freshDecember(EmployeeMonth::query(), "employeid", scenario.e1));

    // Another month, and a month shown while the channel is away, go to the service.
    fixture.recorder().clear();
    second->setMonth(QDateTime(QDate(2024, 11, 10), QTime(12, 0)));
    QVERIFY(waitUntil([&] { return second->isLoaded().value(); }));
    QCOMPARE(fixture.loadVars("employeid").size(), 1);
    MonthLoader *third = EmployeeMonth::loader(scenario.e1, &pages);
    stopSocket();
    third->setMonth(QDateTime(QDate(2024, 11, 20), QTime(12, 0)));
    QVERIFY(third->isLoading().value());
    QVERIFY(waitUntil([&] { return third->isLoaded().value(); }));
    QCOMPARE(fixture.loadVars("employeid").size(), 2);
}
