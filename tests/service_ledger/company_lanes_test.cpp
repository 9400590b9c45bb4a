#include "company_lanes_test.h"

#include "ledger/ledger_upgrade.h"
#include "ledger_fixture.h"
#include "postgres_cluster.h"
#include "raw_connection.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "test_client.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QSemaphore>
#include <QTest>

namespace {

// Keeps a company's writes waiting until release(): on PostgreSQL another connection holds the
// company's lock, as another instance's write would; on SQLite a long job holds the one writer.
class HeldWrites
{
public:
    HeldWrites(TestService &service, const QString &domain) : m_domain(domain)
    {
        if (service.database().isEmpty()) {
            service.service().schedule(QStringLiteral("test/writer"), RequestScheduler::Group::Write,
                                       [gate = m_gate](WorkerStores &) {
                                           gate->tryAcquire(1, 30000);
                                           return RequestScheduler::Step::done();
                                       });
            return;
        }
        QString error;
        m_other.emplace(*PostgresAddress::parse(service.database(), &error), QStringLiteral("test"));
        lock(QStringLiteral("pg_advisory_lock"));
    }
    ~HeldWrites() { release(); }

    // The jobs of the service it holds (the one holding the writer on SQLite).
    int jobs() const { return m_other ? 0 : 1; }

    void release()
    {
        m_gate->release();
        if (m_other) {
            lock(QStringLiteral("pg_advisory_unlock"));
            m_other.reset();
        }
    }

private:
    // The class of the companies' locks (see DomainLock).
    void lock(const QString &function)
    {
        QSqlQuery &q =
            m_other->prepared(QStringLiteral("SELECT %1(%2, hashtext(?))").arg(function).arg(0x636f7270));
        q.addBindValue(m_domain);
        PostgresConnection::run(q);
        q.finish();
    }

    QString m_domain;
    std::shared_ptr<QSemaphore> m_gate = std::make_shared<QSemaphore>();
    std::optional<PostgresConnection> m_other;
};

QJsonObject booking(const QString &from, qint64 date)
{
    return {{"collection", "ledger"},
            {"record", QJsonObject{{"_from", from},
                                   {"_to", "accounts/claims"},
                                   {"value", 7},
                                   {"currency", "TRY"},
                                   {"tags", QJsonArray{"payment"}}}},
            {"date", QJsonArray{date}}};
}

} // namespace

void CompanyLanesTest::readsAnswerBesideAWaitingWrite_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::newRow("list") << "collection.list" << QJsonObject{{"collection", "ledger"}};
    QTest::newRow("filter") << "collection.filter"
                            << QJsonObject{{"collection", "ledger"}, {"query", "r.archived != true"}};
    QTest::newRow("next page") << "cursor.next" << QJsonObject();
    QTest::newRow("named query") << "query.named"
                                 << QJsonObject{{"query_key", "get_ledger_transactions_last_month"},
                                                {"vars", QJsonObject{{"entity_id", "employees/ali"}}}};
}

void CompanyLanesTest::readsAnswerBesideAWaitingWrite()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    LedgerFixture fixture([](Config &c) {
        c.pageSize = 1;
        c.requestTimeout = std::chrono::seconds(4);
    });
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int i = 0; i < 2; ++i)
        QCOMPARE(fixture.book("employees/ali", "accounts/claims", 5, "TRY", now - i).errorCode(), QString());
    // A next page reads on from a first one.
    const auto request = [&] {
        QJsonObject given = data;
        if (action == u"cursor.next")
            given.insert("id",
                         fixture.client.run("collection.list", {{"collection", "ledger"}}).object()["id"]);
        return given;
    };
    // Once before, so that what is measured below is the wait alone, not a first query's cost.
    QCOMPARE(fixture.client.run(action, request()).errorCode(), QString());
    const QJsonObject measured = request();

    HeldWrites held(fixture.service, fixture.company.domain);
    RawConnection write(fixture.service.url());
    write.post(envelope("record.new", booking("employees/ayse", now)), "application/json",
               fixture.company.token);
    QTRY_VERIFY(fixture.service.service().pendingStoreWork() > held.jobs());

    QElapsedTimer timer;
    timer.start();
    const TestClient::Reply read = fixture.client.run(action, measured);
    const qint64 took = timer.elapsed();
    QVERIFY2(read.errorCode().isEmpty(), read.body.constData());
    // Quiet, it takes tens of ms. The order is the bound: the write is held until the read has been
    // answered, so a read behind it would wait out the request's 4 s and be answered "busy" above.
    qInfo() << action << "beside the waiting write took" << took << "ms";
    // What was committed: the two entries, not the one still waiting.
    QVERIFY2(!read.body.contains("employees/ayse"), read.body.constData());
    QVERIFY(write.reply(0).isEmpty());

    held.release();
    const QJsonObject written = QJsonDocument::fromJson(RawConnection::bodyOf(write.reply())).object();
    QVERIFY2(!written.contains("error"), qPrintable(written["error"].toString()));
    const QStringList mismatches = fixture.balanceMismatches();
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 5).join(u'\n')));
}

void CompanyLanesTest::requestsAreAnsweredDuringTheUpgrade()
{
    // Many endpoints of a few entries each: the upgrade takes many steps, and some seconds (each
    // endpoint costs PostgreSQL several times what it costs SQLite).
    const int Employees = testStore() == u"postgresql" ? 1500 : 6000;
    LedgerFixture fixture([](Config &c) {
        c.requestTimeout = std::chrono::seconds(3);
        c.userRequestsPerMinute = 100000;
    });
    QList<QJsonObject> earlier;
    for (int i = 0; i < Employees; ++i) {
        const QString employee = QStringLiteral("employees/e%1").arg(i);
        earlier.append({{"_id", employee}, {"name", employee}, {"balance", QJsonObject{{"TRY", -10}}}});
        // As the release before the balance records stored an entry: with the balances after it.
        earlier.append({{"_id", QStringLiteral("ledger/u%1").arg(i)},
                        {"_from", employee},
                        {"_to", "accounts/claims"},
                        {"value", 10},
                        {"currency", "TRY"},
                        {"tags", QJsonArray{"payment"}},
                        {"date", LedgerFixture::FirstDay + i * LedgerFixture::Day},
                        {"created_at", LedgerFixture::FirstDay + i},
                        {"from_balance", -10},
                        {"to_balance", 10 * (i + 1)}});
    }
    earlier.append(
        {{"_id", "accounts/claims"}, {"name", "claims"}, {"balance", QJsonObject{{"TRY", 10 * Employees}}}});
    fixture.seed(earlier);
    {
        const std::unique_ptr<StoreTransaction> transaction = fixture.service.service().store().begin();
        LedgerUpgrade::storeFormat(*transaction, 1);
        transaction->commit();
    }

    fixture.service.restart();
    QElapsedTimer upgrade;
    upgrade.start();
    QStringList refused;
    qint64 slowest = 0;
    // Reads and writes of the company, a few a second, for as long as the upgrade runs.
    for (int i = 0; !fixture.service.service().ledgerUpgrade().idle() && upgrade.elapsed() < 60000; ++i) {
        QTest::qWait(100);
        QElapsedTimer took;
        took.start();
        const TestClient::Reply reply =
            i % 2 ? fixture.client.run("collection.filter",
                                       {{"collection", "ledger"}, {"query", "r._from == \"employees/e1\""}})
                  : fixture.client.run("record.new", booking(QStringLiteral("employees/e%1").arg(i),
                                                             LedgerFixture::FirstDay));
        slowest = std::max(slowest, took.elapsed());
        if (!reply.errorCode().isEmpty())
            refused << QStringLiteral("%1: %2").arg(i).arg(QString::fromUtf8(reply.body.left(200)));
    }
    const qint64 upgradeMs = upgrade.elapsed();
    qInfo() << "the upgrade took" << upgradeMs << "ms, the slowest request meanwhile" << slowest << "ms";
    QVERIFY2(refused.isEmpty(), qPrintable(refused.join(u'\n')));
    // Answered between the upgrade's steps, not once it is done.
    QVERIFY2(slowest * 2 < upgradeMs, qPrintable(QStringLiteral("%1 of %2 ms").arg(slowest).arg(upgradeMs)));
    const QStringList mismatches = fixture.balanceMismatches();
    QVERIFY2(mismatches.isEmpty(), qPrintable(mismatches.mid(0, 5).join(u'\n')));
}
