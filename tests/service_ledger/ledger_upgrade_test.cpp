#include "ledger_upgrade_test.h"

#include "balance_check.h"
#include "earlier_ledger.h"
#include "ledger/ledger_upgrade.h"
#include "ledger_fixture.h"
#include "log_capture.h"
#include "service.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "unstamped_ledger.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace LedgerUpgradeCases {

constexpr qint64 Far = 1000000000000000; // 10^15 ms, about 31,700 years either side of 1970
constexpr int FarEntries = 20000;
constexpr int DenseEntries = 20000;
// A step is meant to take about 50 ms of its own; this leaves room for a loaded machine, whose
// caches and disk it shares. On PostgreSQL the server's own wait for a processor counts as the
// step's too, which such a machine makes several times as long. Under a load of 18 to 31 on 8 cores
// the longest took 100 to 110 ms on SQLite and 155 to 310 ms on PostgreSQL; before the steps were
// bounded, one took 1.2 to 6.6 s.
qint64 longestStepMs(const TestService &service)
{
    // Quiet, a step takes about 80 ms of its own; a loaded machine's cores, shared by their hardware
    // threads, took it past 300. The steps this bounds took 1.2 to 6.6 s.
    return service.database().isEmpty() ? 600 : 1000;
}
// Another company's one-entry write takes a few milliseconds when the service is quiet. It may wait
// for the one step running as it comes (on a loaded machine, for that step's whole time in all),
// never for more of the upgrade.
constexpr qint64 OtherWriteOwnMs = 1000;

} // namespace LedgerUpgradeCases

namespace LedgerUpgradeCases {

// The upgrade of far dates beside another company's writes; sets *lookAgain instead of failing for
// a long step when lastLook is false.
void upgradeFarDates(bool lastLook, bool *lookAgain)
{
    LogCapture log("corvana.ledger.upgrade");
    // The other company writes as fast as it is answered.
    LedgerFixture fixture([](Config &c) { c.userRequestsPerMinute = 1000000; });
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service.service().pendingStoreWork() == 0, 10000);
    const TestService::Company other = fixture.service.createCompany(QStringLiteral("Başka İnşaat"));
    for (const QString &id : {QStringLiteral("accounts/main"), QStringLiteral("employees/ali")})
        fixture.service.seed(other.domain, {{"_id", id}, {"_key", id.section(u'/', 1)}, {"name", id}});

    // As the release before the balance records left them (the balances in the entries do not
    // matter to the upgrade).
    QList<QJsonObject> earlier;
    const auto entry = [&](const QString &from, const QString &to, qint64 date) {
        earlier.append({{"_id", QStringLiteral("ledger/u%1").arg(earlier.size())},
                        {"_from", from},
                        {"_to", to},
                        {"value", 1 + earlier.size() % 7},
                        {"currency", "TRY"},
                        {"date", date},
                        {"created_at", LedgerFixture::FirstDay}});
    };
    for (const qint64 date : {-Far, -Far / 2, Far / 2, Far})
        entry("accounts/main", "employees/ali", date);
    for (int i = 0; i < FarEntries; ++i)
        entry("accounts/bank", "employees/veli", -Far + i * (2 * Far / FarEntries));
    for (int i = 0; i < DenseEntries; ++i)
        entry("employees/ayse", "employees/veli",
              LedgerFixture::FirstDay + (i / 100) * LedgerFixture::Day + i);
    // That release kept each endpoint's balance in its record.
    QHash<QString, qint64> balances;
    for (const QJsonObject &stored : std::as_const(earlier)) {
        balances[stored["_from"].toString()] -= stored["value"].toInteger();
        balances[stored["_to"].toString()] += stored["value"].toInteger();
    }
    for (auto it = balances.cbegin(); it != balances.cend(); ++it)
        earlier.append(
            {{"_id", it.key()}, {"name", it.key()}, {"balance", QJsonObject{{"TRY", double(*it)}}}});
    fixture.seed(earlier);
    {
        const std::unique_ptr<StoreTransaction> transaction = fixture.service.service().store().begin();
        LedgerUpgrade::storeFormat(*transaction, 1);
        transaction->commit();
    }

    fixture.service.restart();
    TestClient otherClient(fixture.service.url(), other.token);
    QStringList refused;
    qint64 slowest = 0;
    int writes = 0;
    QElapsedTimer upgrade;
    upgrade.start();
    while (!fixture.service.service().ledgerUpgrade().idle() && upgrade.elapsed() < 120000) {
        QElapsedTimer write;
        write.start();
        const auto reply = otherClient.run(
            "record.new", {{"collection", "ledger"},
                           {"record", QJsonObject{{"_from", "accounts/main"},
                                                  {"_to", "employees/ali"},
                                                  {"value", 1},
                                                  {"currency", "TRY"},
                                                  {"tags", QJsonArray{"payment"}}}},
                           {"date", QJsonArray{LedgerFixture::FirstDay + writes * LedgerFixture::Day}}});
        slowest = std::max(slowest, write.elapsed());
        if (!reply.errorCode().isEmpty() || reply.status != 200)
            refused << QString::fromUtf8(reply.body);
        ++writes;
    }
    QVERIFY(fixture.service.service().ledgerUpgrade().idle());

    // The step's own time: a loaded machine adds its wait for a processor to the time in all.
    static const QRegularExpression took(
        QStringLiteral(" step .* took (\\d+) ms of its own, (\\d+) ms in all"));
    int steps = 0;
    QStringList over; // about 100 ms
    qint64 longest = 0;
    QString longestLine;
    qint64 longestInAll = 0;
    for (const QString &line : log.lines()) {
        const QRegularExpressionMatch match = took.match(line);
        if (!match.hasMatch())
            continue;
        ++steps;
        longestInAll = std::max(longestInAll, match.captured(2).toLongLong());
        if (match.captured(1).toLongLong() > 100)
            over << line;
        if (match.captured(1).toLongLong() > longest) {
            longest = match.captured(1).toLongLong();
            longestLine = line;
        }
    }
    qInfo() << "upgrade took" << upgrade.elapsed() << "ms in" << steps << "steps, the longest:" << longestLine
            << "; another company's" << writes << "writes meanwhile, the slowest" << slowest
            << "ms; over 100 ms:" << over;
    QVERIFY(steps > 0);
    QCOMPARE(refused, QStringList());
    const bool stepsShort = longest <= longestStepMs(fixture.service);
    const bool writesWaitedForAStep = slowest <= longestInAll + OtherWriteOwnMs;
    if (!lastLook && !(stepsShort && writesWaitedForAStep)) {
        qInfo() << "a long step or write: the upgrade once more, on a fresh service";
        *lookAgain = true;
        return;
    }
    QVERIFY2(stepsShort, qPrintable(longestLine));
    QVERIFY2(
        writesWaitedForAStep,
        qPrintable(QStringLiteral("%1 ms, the longest step %2 ms in all").arg(slowest).arg(longestInAll)));

    for (const QString &endpoint :
         {"accounts/main", "accounts/bank", "employees/ali", "employees/ayse", "employees/veli"})
        QVERIFY2(fixture.stored("ledger_totals/" + endpoint).contains("build"), qPrintable(endpoint));
    // Balances as a recomputation in the ledger's order gives them (the dates differ), at the first
    // and last entry of each kind; a check of every entry would build every far month's day.
    QList<QJsonObject> ordered = earlier.first(4 + FarEntries + DenseEntries);
    std::sort(ordered.begin(), ordered.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return a["date"].toInteger() < b["date"].toInteger();
    });
    QHash<QString, qint64> running;
    QHash<QString, std::pair<qint64, qint64>> expected; // id → from, to
    for (const QJsonObject &stored : std::as_const(ordered)) {
        const qint64 value = stored["value"].toInteger();
        const qint64 from = running[stored["_from"].toString()] -= value;
        const qint64 to = running[stored["_to"].toString()] += value;
        expected.insert(stored["_id"].toString(), {from, to});
    }
    for (const int i : {0, 3, 4, 3 + FarEntries, 4 + FarEntries, 3 + FarEntries + DenseEntries}) {
        const QString id = QStringLiteral("ledger/u%1").arg(i);
        const QJsonObject answered = fixture.answered(id);
        QCOMPARE(answered["from_balance"].toDouble(), double(expected.value(id).first));
        QCOMPARE(answered["to_balance"].toDouble(), double(expected.value(id).second));
    }
}

} // namespace LedgerUpgradeCases

// A step's own time holds its waits for the disk, which a burst of other programs' writes on a
// loaded machine stretched past the bound for one step in 215 (1.8 s); a step long by design is long
// again with the same data on a fresh service, so a long one is looked at twice.
void LedgerUpgradeTest::stepsStayShortOverFarDates()
{
    bool lookAgain = false;
    LedgerUpgradeCases::upgradeFarDates(false, &lookAgain);
    if (lookAgain && !QTest::currentTestFailed())
        LedgerUpgradeCases::upgradeFarDates(true, &lookAgain);
}

namespace UpgradeWrites {

// A company's upgrade as the service's log tells it.
struct Upgrade
{
    int steps = 0;
    int installs = 0;
    qint64 entries = -1; // those the upgrade built itself, once it has ended
};

Upgrade upgradeOf(const LogCapture &log, const QString &domain)
{
    static const QRegularExpression built(QStringLiteral(" endpoints with (\\d+) entries built in "));
    const QString stepOf = QStringLiteral("company \"%1\" ").arg(domain);
    Upgrade upgrade;
    for (const QString &line : log.lines()) {
        if (line.startsWith(stepOf) && line.contains(" step at endpoint ")) {
            ++upgrade.steps;
            if (line.contains(" install step "))
                ++upgrade.installs;
        } else if (line.startsWith(QStringLiteral("company %1: ").arg(domain))) {
            const QRegularExpressionMatch match = built.match(line);
            if (match.hasMatch())
                upgrade.entries = match.captured(1).toLongLong();
        }
    }
    return upgrade;
}

// The steps a company written to may take: about the quiet one's, with room for a loaded machine,
// whose steps of sums end on their time rather than on their months (the company written to built
// 65 to 95 steps where the quiet one built 78 to 98). Before, every write made the upgrade sum the
// endpoint again from its first date, and writes one after another kept it from ending.
int mostSteps(int quietSteps)
{
    return quietSteps + quietSteps / 2 + 10;
}

} // namespace UpgradeWrites

void LedgerUpgradeTest::writesDuringItLeaveItsSteps_data()
{
    QTest::addColumn<QString>("from");
    QTest::addColumn<QString>("to");
    QTest::addColumn<bool>("ontoPieces"); // the account built in pieces is written to
    QTest::newRow("the account built in pieces") << "accounts/cash"
                                                 << "accounts/claims" << true;
    QTest::newRow("two other accounts") << "accounts/cash"
                                        << "accounts/bank" << false;
}

void LedgerUpgradeTest::writesDuringItLeaveItsSteps()
{
    using namespace UpgradeWrites;
    QFETCH(QString, from);
    QFETCH(QString, to);
    QFETCH(bool, ontoPieces);
    LogCapture log("corvana.ledger.upgrade");
    TestService service([](Config &c) { c.userRequestsPerMinute = 1000000; });
    QTRY_VERIFY_WITH_TIMEOUT(service.service().pendingStoreWork() == 0, 10000);
    const QString written = service.company().domain;
    const TestService::Company quietCompany = service.createCompany(QStringLiteral("Sessiz İnşaat"));
    const QString quiet = quietCompany.domain;
    for (const QString &domain : {written, quiet})
        EarlierLedger::seed(service, domain);
    {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        LedgerUpgrade::storeFormat(*transaction, 1);
        transaction->commit();
    }

    service.restart();
    const auto idle = [&] { return service.service().ledgerUpgrade().idle(); };
    TestClient client(service.url(), service.token());
    QElapsedTimer waited; // only so that a run that never ends stops
    waited.start();
    // From the first piece of months written on (a wait of 50 ms could miss the account's pieces).
    while (upgradeOf(log, written).installs == 0 && !idle() && waited.elapsed() < 60000)
        QTest::qWait(1);
    QStringList refused;
    int writes = 0;
    while (!idle() && waited.elapsed() < 180000) {
        const Upgrade quietOne = upgradeOf(log, quiet);
        if (quietOne.entries >= 0 && upgradeOf(log, written).steps > mostSteps(quietOne.steps))
            break;
        const auto reply = client.run("record.new", {{"collection", "ledger"},
                                                     {"record", QJsonObject{{"_from", from},
                                                                            {"_to", to},
                                                                            {"value", 1},
                                                                            {"currency", "TRY"},
                                                                            {"tags", QJsonArray{"payment"}}}},
                                                     {"date", QJsonArray{LedgerFixture::FirstDay + writes}}});
        if (!reply.errorCode().isEmpty() || reply.status != 200)
            refused << QString::fromUtf8(reply.body);
        ++writes;
    }
    QTRY_VERIFY_WITH_TIMEOUT(idle() || upgradeOf(log, quiet).entries >= 0, 60000);
    const Upgrade quietOne = upgradeOf(log, quiet);
    const Upgrade writtenOne = upgradeOf(log, written);
    qInfo() << writes << "writes; the written company's upgrade:" << writtenOne.steps << "steps,"
            << writtenOne.entries << "entries built; the quiet one's:" << quietOne.steps << "steps,"
            << quietOne.entries << "entries";
    QCOMPARE(refused, QStringList());
    QVERIFY(writes > 0);
    QVERIFY2(writtenOne.steps <= mostSteps(quietOne.steps), qPrintable(QString::number(writtenOne.steps)));
    QVERIFY(idle());
    QCOMPARE(quietOne.entries, qint64(EarlierLedger::Entries * 2)); // each entry in two endpoints
    // The claims account built by the first write, before its last piece: the upgrade left it.
    if (ontoPieces)
        QVERIFY2(writtenOne.entries < quietOne.entries, qPrintable(QString::number(writtenOne.entries)));
    else
        QCOMPARE(writtenOne.entries, quietOne.entries);

    for (const auto &[domain, token] :
         {std::pair{written, service.token()}, std::pair{quiet, quietCompany.token}}) {
        QCOMPARE(EarlierLedger::unbuilt(service, domain), QStringList());
        QCOMPARE(EarlierLedger::wrongBalances(service, domain, token), QStringList());
    }
}

namespace UnstampedUpgrade {

// Whether every endpoint of the company's ledger has records of a build (a stamp of its own).
QStringList unstamped(TestService &service, const QString &domain)
{
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    QStringList unstamped;
    for (const QString &endpoint : {UnstampedLedger::Cash, UnstampedLedger::Bank}) {
        const QJsonObject total =
            transaction->get({domain, "ledger_totals", endpoint}).value_or(QJsonObject());
        if (total.value("build").toString().isEmpty())
            unstamped << endpoint;
    }
    return unstamped;
}

} // namespace UnstampedUpgrade

void LedgerUpgradeTest::writeDuringAPieceOfUnstampedRecords_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<qint64>("date"); // of a new entry
    const auto at = [](int year, int month) {
        return QDateTime(QDate(year, month, 20), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    };
    QTest::newRow("new") << "record.new" << at(2031, 1);
    QTest::newRow("back-dated into the piece") << "record.new" << at(2003, 5);
    QTest::newRow("archived in the piece") << "ledger.archive" << qint64(0);
}

void LedgerUpgradeTest::writeDuringAPieceOfUnstampedRecords()
{
    using namespace UpgradeWrites;
    using namespace UnstampedLedger;
    QFETCH(QString, action);
    QFETCH(qint64, date);
    LogCapture log("corvana.ledger.upgrade");
    TestService service([](Config &c) { c.userRequestsPerMinute = 1000000; });
    QTRY_VERIFY_WITH_TIMEOUT(service.service().pendingStoreWork() == 0, 10000);
    const QString domain = service.company().domain;
    seed(service, domain, accountPair());
    // That release's records answer the balances as they stand.
    QCOMPARE(BalanceCheck::mismatches(service.service().store(), domain), QStringList());

    service.restart();
    const auto idle = [&] { return service.service().ledgerUpgrade().idle(); };
    QElapsedTimer waited; // only so that a run that never ends stops
    waited.start();
    while (upgradeOf(log, domain).installs == 0 && !idle() && waited.elapsed() < 60000)
        QTest::qWait(1);
    QVERIFY2(upgradeOf(log, domain).entries < 0, "the upgrade ended before the write");
    TestClient client(service.url(), service.token());
    const TestClient::Reply reply =
        action == "ledger.archive"
            ? client.run(action, {{"ids", QJsonArray{"ledger/p1201"}}})
            : client.run(action, {{"collection", "ledger"},
                                  {"record", QJsonObject{{"_from", Cash},
                                                         {"_to", Bank},
                                                         {"value", 5},
                                                         {"currency", "TRY"},
                                                         {"tags", QJsonArray{"payment"}}}},
                                  {"date", QJsonArray{date}}});
    QCOMPARE(reply.errorCode(), QString());
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 120000);

    const QStringList wrong = BalanceCheck::mismatches(service.service().store(), domain);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("%1 wrong, the first: %2").arg(wrong.size()).arg(wrong.value(0))));
    QCOMPARE(UnstampedUpgrade::unstamped(service, domain), QStringList());
}

void LedgerUpgradeTest::accountLeftWrongIsBuiltAgain()
{
    using namespace UnstampedLedger;
    TestService service;
    QTRY_VERIFY_WITH_TIMEOUT(service.service().pendingStoreWork() == 0, 10000);
    const QString domain = service.company().domain;
    seed(service, domain, accountPair());
    damageAsTheNextReleaseLeftIt(service, domain, Bank);
    QVERIFY(!BalanceCheck::mismatches(service.service().store(), domain).isEmpty());

    service.restart();
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 60000);
    const QStringList wrong = BalanceCheck::mismatches(service.service().store(), domain);
    QVERIFY2(wrong.isEmpty(),
             qPrintable(QStringLiteral("%1 wrong, the first: %2").arg(wrong.size()).arg(wrong.value(0))));
    QCOMPARE(UnstampedUpgrade::unstamped(service, domain), QStringList());
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    QCOMPARE(LedgerUpgrade::storedFormat(*transaction), LedgerUpgrade::Format);
}

void LedgerUpgradeTest::firstPageAfterItAnswersAtOnce_data()
{
    QTest::addColumn<bool>("upgraded"); // else the format is stored, and a write builds the accounts
    QTest::newRow("after the upgrade") << true;
    QTest::newRow("after a write built the accounts") << false;
}

void LedgerUpgradeTest::firstPageAfterItAnswersAtOnce()
{
    QFETCH(bool, upgraded);
    // After the pair's entries, so that it moves none of their balances.
    const qint64 Later = QDateTime(QDate(2031, 1, 1), QTime(12, 0), Qt::UTC).toMSecsSinceEpoch();
    TestService service;
    QTRY_VERIFY_WITH_TIMEOUT(service.service().pendingStoreWork() == 0, 10000);
    const QString domain = service.company().domain;
    QHash<QString, QJsonObject> seeded; // by "_id", with the balances that release kept in them
    for (const QJsonObject &entry :
         EarlierLedger::seedBalancesInEntries(service, domain, UnstampedLedger::accountPair()))
        seeded.insert(entry["_id"].toString(), entry);
    if (!upgraded) {
        // As another instance's data that no upgrade lists (see LedgerUpgrade::request()).
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        LedgerUpgrade::storeFormat(*transaction, LedgerUpgrade::Format);
        transaction->commit();
    }
    service.restart();
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 60000);
    TestClient client(service.url(), service.token());
    if (!upgraded) {
        const TestClient::Reply written =
            client.run("record.new", {{"collection", "ledger"},
                                      {"record", QJsonObject{{"_from", UnstampedLedger::Cash},
                                                             {"_to", UnstampedLedger::Bank},
                                                             {"value", 5},
                                                             {"currency", "TRY"},
                                                             {"tags", QJsonArray{"payment"}}}},
                                      {"date", QJsonArray{Later}}});
        QCOMPARE(written.errorCode(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 60000);
    }

    // The page and the time it took to answer.
    const auto page = [&] {
        QElapsedTimer took;
        took.start();
        const TestClient::Reply reply = client.run("collection.list", {{"collection", "ledger"}});
        return std::pair{reply, took.elapsed()};
    };
    const auto [first, firstMs] = page();
    // The same page again from a service that keeps nothing of the first, the statistics made anew.
    service.restart();
    if (PostgresConnection *connection = service.service().store().begin()->postgres())
        connection->exec(QStringLiteral("ANALYZE records"));
    const auto [again, quietMs] = page();
    qInfo() << "the first page took" << firstMs << "ms; once the statistics are up to date" << quietMs
            << "ms";
    QCOMPARE(first.errorCode(), QString());
    QCOMPARE(first.object().value("result").toArray().size(), 1000);
    QCOMPARE(first.object().value("result"), again.object().value("result"));
    // Before, it took 3.3 s on PostgreSQL where the same page took 0.31 s once the statistics were
    // made, and a larger ledger's was answered "busy" for a minute.
    QVERIFY2(firstMs <= 3 * quietMs + 200, qPrintable(QString::number(firstMs)));
    QStringList wrong;
    for (const QJsonValue &value : first.object().value("result").toArray()) {
        const QJsonObject answered = value.toObject();
        const QJsonObject kept = seeded.value(answered["_id"].toString());
        for (const char *balance : {"from_balance", "to_balance"}) {
            if (answered[balance] != kept[balance])
                wrong << QStringLiteral("%1 %2: %3, kept %4")
                             .arg(answered["_id"].toString(), balance)
                             .arg(answered[balance].toDouble())
                             .arg(kept[balance].toDouble());
        }
    }
    QCOMPARE(wrong, QStringList());
}
