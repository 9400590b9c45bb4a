#include "writer_turns_test.h"

#include "ledger/ledger_upgrade.h"
#include "test_client.h"
#include "test_service.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QUuid>

namespace {

constexpr qint64 FirstDay = -2177452800000; // 1901-01-01 UTC
constexpr qint64 Month = 31LL * 24 * 3600 * 1000;

void seedAccounts(TestService &service, const QString &domain)
{
    for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
        service.seed(domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
}

// A payment of one entry per date, each date in a month of its own from 1901 on (3,500 reach 2198, near the
// last date a write may name).
QJsonObject payments(int months)
{
    QJsonArray dates;
    for (int n = 0; n < months; ++n)
        dates.append(FirstDay + n * Month);
    return {{"collection", "ledger"},
            {"record", QJsonObject{{"_from", "accounts/main"},
                                   {"_to", "accounts/bank"},
                                   {"value", 10},
                                   {"currency", "TRY"},
                                   {"tags", QJsonArray{"payment"}}}},
            {"date", dates}};
}

// SQLite's write lock on the service's file, held by a connection of its own for as long as it
// lives, as a backup or a maintenance script outside the service would hold it.
class OutsideWriteLock
{
public:
    explicit OutsideWriteLock(const QString &dataDir)
        : m_name(QStringLiteral("outside-") + QUuid::createUuid().toString(QUuid::WithoutBraces))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
        db.setDatabaseName(QDir(dataDir).filePath(QStringLiteral("records.sqlite")));
        m_held = db.open() && QSqlQuery(db).exec(QStringLiteral("BEGIN IMMEDIATE"));
    }

    ~OutsideWriteLock()
    {
        {
            QSqlDatabase db = QSqlDatabase::database(m_name);
            QSqlQuery(db).exec(QStringLiteral("ROLLBACK"));
            db.close();
        }
        QSqlDatabase::removeDatabase(m_name);
    }

    bool isHeld() const { return m_held; }

private:
    QString m_name;
    bool m_held = false;
};

} // namespace

void WriterTurnsTest::timedOutWriteReleasesTheWriter()
{
    // The heavy write's whole work in this run, on a service that gives it time to finish (about
    // 470 ms on an idle machine, three times the deadline below): what the other company's write would
    // wait for if a timed-out write went on holding the writer.
    qint64 wholeWork = 0;
    {
        TestService unhurried;
        seedAccounts(unhurried, unhurried.company().domain);
        QElapsedTimer timer;
        timer.start();
        const TestClient::Reply whole =
            TestClient(unhurried.url(), unhurried.token()).run("record.new", payments(3500));
        QVERIFY2(whole.errorCode().isEmpty(), whole.body.constData());
        wholeWork = timer.elapsed();
    }
    TestService service([](Config &c) { c.requestTimeout = std::chrono::milliseconds(150); });
    const TestService::Company heavy = service.company();
    const TestService::Company other = service.createCompany();
    seedAccounts(service, heavy.domain);
    seedAccounts(service, other.domain);
    TestClient heavyClient(service.url(), heavy.token);
    TestClient otherClient(service.url(), other.token);

    QElapsedTimer timer;
    timer.start();
    const TestClient::Reply big = heavyClient.run("record.new", payments(3500));
    const qint64 answeredAfter = timer.restart();
    qInfo() << "heavy write answered after" << answeredAfter << "ms";
    QCOMPARE(big.errorCode(), QStringLiteral("busy"));
    // A loaded machine can make even the one-entry write outlast the short deadline: it is sent
    // again then, and what counts is when it is stored.
    TestClient::Reply small = otherClient.run("record.new", payments(1));
    for (int tries = 1; small.errorCode() == QLatin1String("busy") && tries < 20; ++tries)
        small = otherClient.run("record.new", payments(1));
    const qint64 smallTook = timer.elapsed();
    qInfo() << "the other company's write then took" << smallTook << "ms; the heavy write's whole work"
            << wholeWork << "ms";
    QCOMPARE(small.errorCode(), QString());
    // The heavy write's work ends at its next read or write, long before the rest of its whole work.
    QVERIFY2(smallTook < wholeWork / 2, qPrintable(QString::number(smallTook)));
    QCOMPARE(heavyClient.listAll("collection.list", {{"collection", "ledger"}}).size(), 0);
}

void WriterTurnsTest::writeLockHeldOutsideAnswersBusy()
{
    // Longer than a connection's own wait for a lock outside a request (5 s).
    TestService service([](Config &c) { c.requestTimeout = std::chrono::seconds(6); });
    TestClient client(service.url(), service.token());
    // The start's own writes first, which wait for the lock as work outside a request does.
    QTRY_VERIFY(service.service().ledgerUpgrade().idle());
    {
        const OutsideWriteLock lock(service.dataDir());
        QVERIFY(lock.isHeld());
        const TestClient::Reply held = client.run("record.new", recordNewData("task", {{"name", "held"}}));
        QCOMPARE(held.errorCode(), QStringLiteral("busy"));
        // Reads go on beside the lock.
        QCOMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), QString());
    }
    const TestClient::Reply after = client.run("record.new", recordNewData("task", {{"name", "after"}}));
    QCOMPARE(after.errorCode(), QString());
    const QJsonArray tasks = client.listAll("collection.list", {{"collection", "task"}});
    QCOMPARE(tasks.size(), 1);
    QCOMPARE(tasks.first()["name"].toString(), QStringLiteral("after"));
}
