#include "cluster_ledger_test.h"

#include "balance_check.h"
#include "postgres_cluster.h"
#include "sanitized_build.h"
#include "service_process.h"
#include "store/record_store.h"
#include "test_service.h"
#include "wait_helpers.h"
#include "write_stream.h"

#include <memory>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int Clients = 8;
constexpr int EntriesPerClient = 200;
constexpr qint64 Hour = 3600 * 1000;
constexpr qint64 FirstDay = 1767225600000; // 2026-01-01 UTC
// How long the clients may take to write all their entries (about 15 s in the normal build).
constexpr int WritingTimeoutMs = 120000 * kSanitizedSlowdown;

const QStringList Endpoints{"accounts/main", "accounts/claims", "accounts/bank",
                            "employees/ali", "employees/ayse",  "employees/veli"};

// Entry n of a client: between two of the shared endpoints, dated along the clients' common
// timeline but up to a day back, so that it lands before entries other clients wrote.
QJsonObject ledgerEntry(const QString &mark, int n, QRandomGenerator &random)
{
    const qsizetype from = random.bounded(Endpoints.size());
    const qsizetype to = (from + 1 + random.bounded(Endpoints.size() - 1)) % Endpoints.size();
    const qint64 date = FirstDay + n * 6 * Hour - random.bounded(24) * Hour;
    const QJsonObject record{{"_from", Endpoints.at(from)},
                             {"_to", Endpoints.at(to)},
                             {"value", random.bounded(1, 100000) / 100.0},
                             {"currency", random.bounded(4) == 0 ? "USD" : "TRY"},
                             {"tags", QJsonArray{"payment"}},
                             {"description", mark}};
    return {{"action", "record.new"},
            {"data", QJsonObject{{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{date}}}}};
}

} // namespace

void ClusterLedgerTest::concurrentWritesKeepBalances_data()
{
    QTest::addColumn<bool>("killSecond");
    QTest::newRow("two instances") << false;
    QTest::newRow("second instance killed and restarted") << true;
}

void ClusterLedgerTest::concurrentWritesKeepBalances()
{
    QFETCH(bool, killSecond);

    TestService first([](Config &c) { c.database = PostgresCluster::shared().createDatabase(); });
    const QString domain = first.company().domain;
    for (const QString &id : Endpoints)
        first.seed(domain, {{"_id", id}, {"_key", id.section(u'/', 1)}, {"name", id}});
    QTemporaryDir secondData;
    ServiceProcess second({"--database", first.database(), "--data", secondData.path()});
    QUrl secondUrl = second.start();
    QVERIFY2(secondUrl.isValid(), qPrintable(second.error()));

    // Half the clients write through each instance, each as its own user (requests are limited
    // per user), each entry marked so that it can be found again.
    QRandomGenerator random(20260101);
    std::vector<std::unique_ptr<WriteStream>> streams;
    for (int c = 0; c < Clients; ++c) {
        const QByteArray token = first.createUser(domain, {"manager"}).token;
        const QUrl url = c % 2 == 0 ? first.url() : secondUrl;
        streams.push_back(std::make_unique<WriteStream>(url, token, EntriesPerClient, [c, &random](int n) {
            return ledgerEntry(QStringLiteral("c%1-%2").arg(c).arg(n), n, random);
        }));
    }
    int acknowledged = 0;
    bool killed = false;
    for (const auto &stream : streams) {
        connect(stream.get(), &WriteStream::acknowledgedOne, this, [&] {
            if (++acknowledged == Clients * EntriesPerClient / 3 && killSecond && !killed) {
                killed = true;
                second.kill();
            }
        });
        stream->start();
    }
    const auto settled = [&] {
        return std::all_of(streams.begin(), streams.end(),
                           [](const auto &s) { return s->isDone() || s->isStalled(); });
    };
    QVERIFY(waitBusyUntil(settled, WritingTimeoutMs));
    if (killSecond) {
        QVERIFY(killed);
        secondUrl = second.start();
        QVERIFY2(secondUrl.isValid(), qPrintable(second.error()));
        for (const auto &stream : streams) {
            if (stream->isStalled())
                stream->resume(secondUrl);
        }
        QVERIFY(waitBusyUntil(settled, WritingTimeoutMs));
    }
    QVERIFY(std::all_of(streams.begin(), streams.end(), [](const auto &s) { return s->isDone(); }));

    // Every acknowledged entry is stored as it was answered.
    QHash<QString, QJsonObject> stored;
    {
        const std::unique_ptr<StoreTransaction> transaction = first.service().store().begin();
        for (const StoredRecord &record : transaction->select(domain, "ledger", nullptr, 0, 1000000).records)
            stored.insert(record.document.value("description").toString(), record.document);
    }
    int refused = 0;
    for (int c = 0; c < Clients; ++c) {
        refused += streams[c]->refused();
        const QHash<int, QJsonObject> &answers = streams[c]->acknowledged();
        for (auto it = answers.begin(); it != answers.end(); ++it) {
            const QString mark = QStringLiteral("c%1-%2").arg(c).arg(it.key());
            QVERIFY2(stored.value(mark).value("_id") == it->value("_id"), qPrintable(mark + " is missing"));
        }
    }
    QCOMPARE(refused, 0);
    QVERIFY(acknowledged >= Clients * EntriesPerClient - (killSecond ? Clients : 0));
    QCOMPARE(BalanceCheck::mismatches(first.service().store(), domain), QStringList());
    QVERIFY2(second.stop(), qPrintable(second.error()));
}
