/*
 * For two fixed seeds, checks that an account's month and an employee's month kept on screen
 * follow 40 random ledger writes made through the fixture. Each step clears the request recorder,
 * writes, and waits until every written id is heard as a change. It then checks the service's
 * balances against a recomputation and compares both shown months with fresh December loads. The
 * clock is fixed before anything loads, so both pages show December, and cleanup resets it.
 */
#include "test_month_property.h"

#include "accounts_fixture.h"
#include "balance_check.h"
#include "heard_changes.h"
#include "ledger_scenario.h"
#include "program_state.h"
#include "test_program.h"

#include "accounts/account_month_state.h"
#include "records/account_model.h"
#include "records/ledger_model.h"
#include "server/month_loader.h"
#include "tallet/employee_month_loader.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <algorithm>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QSettings>
#include <QTest>

void TestMonthProperty::initTestCase()
{
    // Settings go under the test's temporary directory, so nothing written during the tests lands
    // in the user's own settings.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestMonthProperty::init()
{
    resetProgramState();
}

void TestMonthProperty::cleanup()
{
    Clock::reset();
    resetProgramState();
}

void TestMonthProperty::shownMonthsFollowRandomWrites_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 7") << 7u;
    QTest::newRow("seed 59") << 59u;
}

// Each step is a new entry (in November, December or January, some at midnight on a month's
// edge), an entry edited into other values and perhaps another month, or an archived one, between
// the shown account, the shown employee and others, in two currencies. The pages take each write
// from its push alone.
void TestMonthProperty::shownMonthsFollowRandomWrites()
{
    QFETCH(quint32, seed);
    Clock::setNow(QDateTime(QDate(2024, 12, 15), QTime(10, 0)));
    AccountsFixture fixture;
    LedgerScenario scenario(fixture);
    QRandomGenerator random(seed);

    RecordObservable<AccountModel> account;
    account.set(AccountsFixture::listed(scenario.a1));
    RecordList<LedgerModel> ledgers;
    AccountMonthState accountMonth(AccountMonthState::Kind::Transactions, account, ledgers);
    accountMonth.setMonth(Clock::now());
    QObject employeePage;
    MonthLoader *employeeMonth = EmployeeMonth::loader(scenario.e1, &employeePage);
    employeeMonth->setMonth(Clock::now());
    QVERIFY(
        waitUntil([&] { return !accountMonth.loading().value() && !employeeMonth->isLoading().value(); }));

    const QStringList endpoints{scenario.a1, scenario.b, scenario.e1, scenario.p1, "accounts/other_revenues"};
    const QStringList currencies{"TRY", "USD"};
    const auto pick = [&](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    const QDateTime firstDay(QDate(2024, 11, 20), QTime(0, 0));
    QStringList live;
    // Only the entries the account page loaded start out as candidates for editing or archiving,
    // and each step's new ids join them.
    for (const auto &entry : ledgers.value())
        live << entry->id.toString();

    for (int step = 0; step < 40; ++step) {
        // With nothing live, only a new entry can be written; otherwise both 0 and 1 mean new, so
        // new entries come about half the time.
        const int kind = live.isEmpty() ? 0 : random.bounded(4); // 0, 1 new; 2 edited; 3 archived
        QString from = pick(endpoints);
        QString to = pick(endpoints);
        while (to == from)
            to = pick(endpoints);
        // From the 20th of November to the 9th of January, at midnight, 06:00, noon or 18:00.
        const qint64 date =
            firstDay.addDays(random.bounded(51)).addSecs(random.bounded(4) * 6 * 3600).toMSecsSinceEpoch();
        // Values run from 0.01 to 999.99, since bounded(1, 100000) gives whole cents from 1 to
        // 99999.
        const QJsonObject entry{{"_from", from},
                                {"_to", to},
                                {"value", random.bounded(1, 100000) / 100.0},
                                {"currency", pick(currencies)}};
        // The listener starts before the write so its push can't be missed, and the recorder is
        // cleared so the load counts below cover this step alone.
        HeardChanges<LedgerModel> heard(ledgerChanges());
        fixture.recorder().clear();
        QStringList written;
        if (kind == 3) {
            // takeAt drops the id from live, so an archived or replaced entry is never picked
            // again.
            written << live.takeAt(random.bounded(int(live.size())));
            QVERIFY(fixture.archiveLedger(written));
        } else {
            QJsonObject extra{{"date", QJsonArray{double(date)}}};
            if (kind == 2) {
                written << live.takeAt(random.bounded(int(live.size())));
                // The edit is a new record that names the old one in replaces, so both ids must
                // then be heard.
                extra.insert("replaces", QJsonArray{written.first()});
            }
            const QString id = fixture.write("ledger", entry, extra).value("_id").toString();
            QVERIFY(!id.isEmpty());
            written << id;
            live << id;
        }
        QVERIFY(waitUntil([&] {
            return std::all_of(written.begin(), written.end(),
                               [&](const QString &id) { return heard.has(id); });
        }));

        QCOMPARE(BalanceCheck::mismatches(fixture.service().service().store(), fixture.domain()),
                 QStringList());
        const QStringList accountLoaded =
            LedgerScenario::freshDecember(AccountMonthState::monthQuery(), "id", scenario.a1);
        const QStringList employeeLoaded =
            LedgerScenario::freshDecember(EmployeeMonth::query(), "employeid", scenario.e1);
        // This wait only names the failing step and its kind in the log; the comparisons after it
        // are what fail the test.
        if (!waitUntil([&] {
                return LedgerScenario::monthBalances(ledgers.value()) == accountLoaded &&
                       LedgerScenario::monthBalances(employeeMonth->records()) == employeeLoaded;
            }))
            qWarning("step %d (%s) differs", step, kind == 3 ? "archived" : kind == 2 ? "edited" : "new");
        QCOMPARE(LedgerScenario::monthBalances(ledgers.value()), accountLoaded);
        QCOMPARE(LedgerScenario::monthBalances(employeeMonth->records()), employeeLoaded);
        // Neither page loaded: the fresh loads above are the only ones.
        QCOMPARE(fixture.loadVars("id").size(), 1);
        QCOMPARE(fixture.loadVars("employeid").size(), 1);
    }
}

CORVANA_QTEST_MAIN(test_month_property, TestMonthProperty)
