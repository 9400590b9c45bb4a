/*
 * Tests the ledger upgrade that builds balance records for companies whose entries were stored in
 * the earlier format, with more than one instance on the database. The helpers seed a company with
 * many claims entries and store format 1, which a restarted service then upgrades. A Qt message
 * handler lets one test step in between the upgrade's install steps, on the upgrade's own thread.
 * The tests restart instances, alter the per-company claim under "_ledger"/"upgrades", kill a
 * separate process or shut the database down. They judge the outcome by the upgrade's log lines
 * and by the stamps and balances left in the store.
 */
#include "cluster_upgrade_test.h"

#include "earlier_ledger.h"
#include "ledger/ledger_upgrade.h"
#include "log_capture.h"
#include "postgres_cluster.h"
#include "service_process.h"
#include "store/domain_lock.h"
#include "store/postgres_record_store.h"
#include "store/record_store.h"
#include "test_client.h"
#include "two_instances.h"

#include <atomic>
#include <functional>
#include <limits>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace ClusterUpgrade {

constexpr int Companies = 3;
constexpr int Employees = 20;
// With 20 employees, the 20000 entries give each employee 1000, one per day, while all of them go
// into the claims account.
constexpr int EntriesPerCompany = 20000;
constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 FirstDay = 1767225600000; // 2026-01-01 UTC

// A company's timesheet entries into its claims account, as the release before the balance
// records stored them (without those records).
void seedEarlierLedger(TestService &service, const QString &domain)
{
    // Every entry goes in one transaction, committed together with the format marker.
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (int i = 0; i < EntriesPerCompany; ++i) {
        const QString key = QStringLiteral("u%1").arg(i);
        // Entry i goes to employee i mod 20 on day i / 20; entry 45, for example, belongs to e5 on
        // day 2.
        transaction->put({domain, "ledger", key},
                         {{"_id", "ledger/" + key},
                          {"_key", key},
                          {"_from", QStringLiteral("employees/e%1").arg(i % Employees)},
                          {"_to", "accounts/claims"},
                          {"value", 400},
                          {"date", FirstDay + (i / Employees) * Day},
                          {"created_at", FirstDay}});
    }
    // Storing format 1 makes the next start treat the company as needing the upgrade.
    LedgerUpgrade::storeFormat(*transaction, 1);
    transaction->commit();
}

// Runs in the thread of the upgrade after each step that stored what it had summed, before that
// thread's next step, until it answers true.
std::function<bool()> afterInstall;
// Set once afterInstall has answered true, so the hook stops running for later steps; it is atomic
// because the upgrade's thread reads it and the test resets it.
std::atomic<bool> done{false};
// The handler installed before watchInstalls; every message is passed on to it.
QtMessageHandler chained = nullptr;

void watchInstalls(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Only messages containing " install step " call the hook, and only until it has once returned
    // true.
    if (message.contains(QStringLiteral(" install step ")) && !done && afterInstall())
        done = true;
    // Every message, matched or not, is passed on, so log capture and output keep working.
    chained(type, context, message);
}

} // namespace ClusterUpgrade

void ClusterUpgradeTest::eachCompanyBuiltOnce()
{
    using namespace ClusterUpgrade;
    LogCapture log("corvana.ledger.upgrade");
    TwoInstances cluster;
    const auto idle = [&] {
        return cluster.a().service().ledgerUpgrade().idle() && cluster.b().service().ledgerUpgrade().idle();
    };
    // Lets the upgrade of the fresh database settle before any earlier ledger is seeded.
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
    QStringList domains;
    for (int c = 0; c < Companies; ++c) {
        // Three companies, each seeded through the first instance.
        domains << cluster.a().createCompany(QStringLiteral("Firma %1").arg(c)).domain;
        seedEarlierLedger(cluster.a(), domains.last());
    }

    // Both start again, as after an update of the program, one just after the other.
    cluster.a().restart([&] { cluster.b().restart(); });
    // Up to two minutes for both instances to upgrade the three companies' 60000 entries.
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 120000);

    const QStringList lines = log.lines();
    for (const QString &domain : std::as_const(domains)) {
        // Counts this company's " built in " lines from both instances; exactly one means only one
        // instance built it.
        const qsizetype built = std::count_if(lines.begin(), lines.end(), [&](const QString &line) {
            return line.startsWith(QStringLiteral("company %1:").arg(domain)) && line.contains(" built in ");
        });
        QVERIFY2(built == 1, qPrintable(QStringLiteral("%1 built %2 times:\n%3")
                                            .arg(domain)
                                            .arg(built)
                                            .arg(lines.filter(domain).filter("build").join(u'\n'))));
        // The stamps are read through the second instance's store, whichever instance built them.
        const std::unique_ptr<StoreTransaction> transaction = cluster.b().service().store().begin();
        // Both the account and one employee must carry a build stamp in their totals record.
        for (const QString &endpoint : {QStringLiteral("accounts/claims"), QStringLiteral("employees/e0")})
            QVERIFY2(transaction->get({domain, "ledger_totals", endpoint})
                         .value_or(QJsonObject())
                         .contains("build"),
                     qPrintable(endpoint));
    }
}

void ClusterUpgradeTest::companyServedWhileAnotherInstanceUpgradesIt()
{
    using namespace ClusterUpgrade;
    // A single instance on a new database of its own, so no earlier claim exists but the one
    // stored below.
    TestService service([](Config &c) { c.database = TestService::newDatabase(); });
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 10000);
    const QString domain = service.company().domain;
    seedEarlierLedger(service, domain);
    for (const QString &id : {QStringLiteral("accounts/claims"), QStringLiteral("employees/e1")})
        service.seed(domain, {{"_id", id}, {"_key", id.section(u'/', 1)}, {"name", id}});
    // Another instance's claim, renewed a moment ago (it lapses only after half a minute).
    const RecordAddress claim{QStringLiteral("_ledger"), QStringLiteral("upgrades"), domain};
    // Stores the claim as held by another instance with the current format; done=true marks that
    // instance's upgrade as finished.
    const auto storeClaim = [&](bool done) {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        QJsonObject held{{"format", LedgerUpgrade::Format}, {"instance", "elsewhere"}, {"beat", 1}};
        if (done)
            held.insert("done", true);
        transaction->put(claim, held);
        transaction->commit();
    };
    // Stored before the restart, so the restarted service finds the company claimed by
    // "elsewhere".
    storeClaim(false);

    service.restart();
    TestClient client(service.url(), service.token());
    // Five payments from the claims account to e1, each on a day of its own.
    for (int i = 0; i < 5; ++i) {
        QElapsedTimer answered;
        answered.start();
        const TestClient::Reply written = client.run(
            "record.new", {{"collection", "ledger"},
                           {"record", QJsonObject{{"_from", "accounts/claims"},
                                                  {"_to", "employees/e1"},
                                                  {"value", 10},
                                                  {"currency", "TRY"},
                                                  {"tags", QJsonArray{"payment"}}}},
                           {"date", QJsonArray{ClusterUpgrade::FirstDay + i * ClusterUpgrade::Day}}});
        // The order is the bound: the claim stays until after the loop and lapses only after half a
        // minute, so a write that waited for it would wait out the request's 10 s and be "busy".
        QVERIFY2(written.errorCode().isEmpty(), written.body);
        qInfo() << "a write beside the other instance's upgrade took" << answered.elapsed() << "ms";
        // Reading a collection must also work while the upgrade is pending.
        QCOMPARE(client.run("collection.list", {{"collection", "employees"}}).errorCode(), QString());
        // The claim is never released inside the loop, so the upgrade stays pending through all
        // five writes.
        QVERIFY(!service.service().ledgerUpgrade().idle()); // still waiting for the claim
    }

    // Only once the claim is marked done may this instance's upgrade become idle.
    storeClaim(true);
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 10000);
}

void ClusterUpgradeTest::takenOverFromAnInstanceThatDied()
{
    LogCapture log("corvana.ledger.upgrade");
    TestService service([](Config &c) { c.database = TestService::newDatabase(); });
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 10000);
    const QString domain = service.company().domain;
    // EarlierLedger seeds the entries; the format marker is stored separately here so the upgrade
    // starts from format 1.
    EarlierLedger::seed(service, domain);
    {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        LedgerUpgrade::storeFormat(*transaction, 1);
        transaction->commit();
    }
    const RecordAddress claim{QStringLiteral("_ledger"), QStringLiteral("upgrades"), domain};
    const auto claimed = [&] {
        return service.service().store().begin()->get(claim).value_or(QJsonObject());
    };

    // Another instance starts on the data and is killed once it has written a piece of months.
    QTemporaryDir otherData;
    // A separate process on the same database, with a data directory of its own.
    ServiceProcess other({"--database", service.database(), "--data", otherData.path()});
    QVERIFY2(other.start().isValid(), qPrintable(other.error()));
    // Waits until any ledger_months record exists (a select of at most one), that is, until the
    // other process has stored part of its build.
    QTRY_VERIFY_WITH_TIMEOUT(
        !service.service().store().begin()->select(domain, "ledger_months", nullptr, 0, 1).records.isEmpty(),
        60000);
    other.kill();
    // After the kill, the claim still names an instance and is not done, as a dead instance would
    // leave it.
    const QJsonObject left = claimed();
    QVERIFY2(!left.value("instance").toString().isEmpty() && !left.value("done").toBool(),
             QJsonDocument(left).toJson());

    QElapsedTimer started;
    // The timer starts inside restart's callback, so the elapsed time logged covers the takeover
    // and build from the new start.
    service.restart([&] { started.start(); });
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 120000);
    const QStringList lines = log.lines();
    const QStringList takenOver =
        lines.filter(QStringLiteral("company %1: the upgrade another instance began").arg(domain));
    qInfo() << "taken over and built" << started.elapsed() << "ms after the start:" << takenOver
            << lines.filter(QStringLiteral("company %1: ").arg(domain)).filter(" built in ");
    // Exactly one takeover line for this company.
    QCOMPARE(takenOver.size(), 1);
    QVERIFY(claimed().value("done").toBool());
    // After taking over a half-built upgrade, no endpoint is left unbuilt and no balance is wrong.
    QCOMPARE(EarlierLedger::unbuilt(service, domain), QStringList());
    QCOMPARE(EarlierLedger::wrongBalances(service, domain, service.token()), QStringList());
}

void ClusterUpgradeTest::lastLineCountsTheClaimItBuiltUnder()
{
    using namespace ClusterUpgrade;
    LogCapture log("corvana.ledger.upgrade");
    TestService service([](Config &c) { c.database = TestService::newDatabase(); });
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 10000);
    const QString domain = service.company().domain;
    seedEarlierLedger(service, domain);
    const RecordAddress claim{QStringLiteral("_ledger"), QStringLiteral("upgrades"), domain};
    const QString database = service.database();
    // Another instance takes the claim over once the claims account is stored (the first endpoint
    // listed), on a connection of its own.
    done = false;
    // done is a namespace-level flag shared by tests, so it is reset before the hook is set; the
    // hook answers false until the claims account's totals carry a build stamp, so the takeover
    // lands after the account is built.
    afterInstall = [&] {
        // A store of its own on the same database, using the existing tables, so the takeover
        // commits apart from the service's connections.
        PostgresRecordStore other(PostgresAddress::require(database), std::numeric_limits<qint64>::max(),
                                  PostgresRecordStore::Tables::Existing);
        const std::unique_ptr<StoreTransaction> transaction = other.begin();
        if (!transaction->get({domain, "ledger_totals", "accounts/claims"})
                 .value_or(QJsonObject())
                 .contains("build"))
            return false;
        // Takes the lock named for this company's upgrades in this transaction, then overwrites
        // the claim as held by "elsewhere".
        DomainLock::takeNamed(*transaction, QStringLiteral("upgrades"), domain);
        transaction->put(claim, {{"format", LedgerUpgrade::Format}, {"instance", "elsewhere"}, {"beat", 1}});
        transaction->commit();
        return true;
    };
    // The scope guard reinstalls the previous handler when the test ends, failure included.
    chained = qInstallMessageHandler(&watchInstalls);
    const auto restoreHandler = qScopeGuard([] { qInstallMessageHandler(chained); });

    service.restart();
    // Waits until this instance logs that another one took the company.
    QTRY_VERIFY_WITH_TIMEOUT(
        !log.lines().filter(QStringLiteral("company %1: another instance took").arg(domain)).isEmpty(),
        60000);
    // What is left to build: the endpoints without a build's stamp, with their entries.
    QStringList left;
    qint64 entries = 0;
    {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        // e = -1 stands for the claims account, 0 to 19 for the employees: 21 endpoints in all.
        for (int e = -1; e < Employees; ++e) {
            const QString endpoint =
                e < 0 ? QStringLiteral("accounts/claims") : QStringLiteral("employees/e%1").arg(e);
            if (!transaction->get({domain, "ledger_totals", endpoint})
                     .value_or(QJsonObject())
                     .contains("build")) {
                left << endpoint;
                // The account holds all 20000 entries and each employee 1000; with 15 employees
                // left unstamped, for example, entries is 15000.
                entries += e < 0 ? EntriesPerCompany : EntriesPerCompany / Employees;
            }
        }
        // The other instance's claim is cleared, and this one claims the company again.
        transaction->put(claim, QJsonObject());
        transaction->commit();
    }
    // Some endpoints must be stamped and some left, or the takeover did not fall in the middle of
    // the build.
    QVERIFY2(!left.isEmpty() && left.size() < Employees + 1, qPrintable(left.join(u' ')));
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 60000);

    // Captures the endpoint and entry counts from each build line.
    static const QRegularExpression built(QStringLiteral(": (\\d+) endpoints with (\\d+) entries built in "));
    const QStringList lines = log.lines().filter(QStringLiteral("company %1: ").arg(domain)).filter(built);
    QVERIFY(!lines.isEmpty());
    const QRegularExpressionMatch last = built.match(lines.last());
    qInfo() << left.size() << "endpoints with" << entries
            << "entries left after the takeover; the last line:" << lines.last();
    // The last build line must count only what was left after the takeover, not the whole company.
    QCOMPARE(last.captured(1).toLongLong(), qint64(left.size()));
    QCOMPARE(last.captured(2).toLongLong(), entries);
}

void ClusterUpgradeTest::upgradeOutlivesADatabaseRestart()
{
    using namespace ClusterUpgrade;
    LogCapture log("corvana.ledger.upgrade");
    TwoInstances cluster;
    const auto idle = [&] {
        return cluster.a().service().ledgerUpgrade().idle() && cluster.b().service().ledgerUpgrade().idle();
    };
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 10000);
    QList<TestService::Company> companies;
    for (int c = 0; c < Companies; ++c) {
        companies << cluster.a().createCompany(QStringLiteral("Firma %1").arg(c));
        seedEarlierLedger(cluster.a(), companies.last().domain);
    }
    // Both instances restart on the seeded companies, one just after the other.
    cluster.a().restart([&] { cluster.b().restart(); });
    // Waits until an instance logs endpoints to build, so the database goes away in the middle of
    // the upgrade.
    QTRY_VERIFY_WITH_TIMEOUT(!log.lines().filter(" endpoints to build").isEmpty(), 60000);

    PostgresCluster &database = PostgresCluster::shared();
    database.shutDown();
    QStringList answers; // of the requests while it is away, but "busy"
    int requests = 0;
    QElapsedTimer away;
    away.start();
    // For three seconds a request goes out about every 20 ms; any answer other than "busy" is kept
    // with its status and the first 200 bytes of its body.
    while (away.elapsed() < 3000) {
        // requests % 2 alternates instances, % Companies rotates companies, and % 4 < 2 gives two
        // reads then two writes: request 0 lists employees on the first instance for the first
        // company, and request 3 writes on the second instance for the first company.
        TestService &instance = cluster.at(requests % 2);
        TestClient client(instance.url(), companies.at(requests % Companies).token);
        const TestClient::Reply reply =
            requests % 4 < 2 ? client.run("collection.list", {{"collection", "employees"}})
                             : client.run("record.new", {{"collection", "employees"},
                                                         {"record", QJsonObject{{"name", "Ayşe"}}}});
        if (reply.errorCode() != "busy")
            answers << QStringLiteral("%1 %2").arg(reply.status).arg(QString::fromUtf8(reply.body.left(200)));
        ++requests;
        // qWait keeps the event loop turning between requests.
        QTest::qWait(20);
    }
    QElapsedTimer back;
    database.startAgain();
    back.start();
    qInfo() << requests << "requests while the database was away," << answers.size() << "not answered busy";
    // At least one request must have been sent while the database was away.
    QVERIFY(requests > 0);

    // The upgrades must resume and finish once the database is back.
    QTRY_VERIFY_WITH_TIMEOUT(idle(), 60000);
    qInfo() << "the upgrades ended" << back.elapsed() << "ms after the database came back";
    // No company may be reported as failed to upgrade.
    QCOMPARE(log.lines().filter("could not be upgraded"), QStringList());
    // True when the endpoint's totals record has a non-empty build stamp.
    const auto stamped = [&](const QString &domain, const QString &endpoint) {
        const std::unique_ptr<StoreTransaction> transaction = cluster.b().service().store().begin();
        return !transaction->get({domain, "ledger_totals", endpoint})
                    .value_or(QJsonObject())["build"]
                    .toString()
                    .isEmpty();
    };
    // The stored format must have reached the current one.
    QCOMPARE(LedgerUpgrade::storedFormat(*cluster.b().service().store().begin()), LedgerUpgrade::Format);
    for (const TestService::Company &company : std::as_const(companies)) {
        for (const QString &endpoint : {QStringLiteral("accounts/claims"), QStringLiteral("employees/e7")})
            QVERIFY2(stamped(company.domain, endpoint), qPrintable(endpoint));
        QCOMPARE(EarlierLedger::wrongBalances(cluster.a(), company.domain, company.token), QStringList());
    }
    // Every request made during the outage was answered "busy".
    QCOMPARE(answers, QStringList());
}
