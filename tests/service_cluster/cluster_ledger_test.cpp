#include "cluster_ledger_test.h"

#include "balance_check.h"
#include "postgres_cluster.h"
#include "sanitized_build.h"
#include "service_process.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"
#include "wait_helpers.h"
#include "write_stream.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <QDateTime>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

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

void ClusterLedgerTest::writesGoOnBesideContinuousReaders()
{
    // Three instances on one database: three clients on each of two read the company's ledger
    // without pause, one client writes single entries through the third.
    constexpr int ReadersPerInstance = 3;
    constexpr int Writes = 21;
    const QString database = PostgresCluster::shared().createDatabase();
    const auto configure = [&](Config &c) {
        c.database = database;
        c.userRequestsPerMinute = 1000000;
        c.pageSize = 50;
    };
    TestService writing(configure);
    TestService readingA(configure);
    TestService readingB(configure);
    const QString domain = writing.company().domain;
    for (const QString &id : Endpoints)
        writing.seed(domain, {{"_id", id}, {"_key", id.section(u'/', 1)}, {"name", id}});
    // An account with an entry every 20 minutes of the last four weeks, which its page reads.
    QJsonArray dates;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    for (int n = 0; n < 2000; ++n)
        dates.append(now - 28 * 24 * Hour + n * Hour / 3);
    const QJsonObject record{{"_from", "accounts/main"},
                             {"_to", "employees/ali"},
                             {"value", 10},
                             {"currency", "TRY"},
                             {"tags", QJsonArray{"payment"}}};
    TestClient client(writing.url(), writing.token());
    const TestClient::Reply seeded =
        client.run("record.new", {{"collection", "ledger"}, {"record", record}, {"date", dates}});
    QVERIFY2(seeded.errorCode().isEmpty(), seeded.body.constData());

    // The same writes with no readers: what this machine's load makes of them now.
    QRandomGenerator random(20260102);
    WriteStream quiet(writing.url(), writing.token(), 7,
                      [&random](int n) { return ledgerEntry(QStringLiteral("q%1").arg(n), n, random); });
    quiet.start();
    QVERIFY(waitBusyUntil([&] { return quiet.isDone() || quiet.isStalled(); }, WritingTimeoutMs));
    QVERIFY(quiet.isDone());
    QList<qint64> quietTook = quiet.durations();
    std::sort(quietTook.begin(), quietTook.end());

    const QJsonObject read{{"action", "query.named"},
                           {"data", QJsonObject{{"query_key", "get_ledger_transactions_last_month"},
                                                {"vars", QJsonObject{{"entity_id", "accounts/main"}}}}}};
    // The readers' client runs on a thread of its own: what it spends reading the answers is not
    // spent on this thread's event loop, which serves the instances and the writer.
    QThread readerThread;
    readerThread.start();
    QObject readerSide;
    readerSide.moveToThread(&readerThread);
    const auto onReaderThread = [&](const std::function<void()> &work) {
        QMetaObject::invokeMethod(&readerSide, work, Qt::BlockingQueuedConnection);
    };
    std::vector<std::unique_ptr<WriteStream>> readers;
    // The readers end on their thread, also when a check fails early.
    const auto endReaders = qScopeGuard([&] {
        onReaderThread([&] { readers.clear(); });
        readerThread.quit();
        readerThread.wait();
    });
    std::atomic<int> reads = 0;
    onReaderThread([&] {
        for (TestService *instance : {&readingA, &readingB}) {
            for (int r = 0; r < ReadersPerInstance; ++r) {
                readers.push_back(std::make_unique<WriteStream>(instance->url(), writing.token(), 1000000,
                                                                [&read](int) { return read; }));
                connect(readers.back().get(), &WriteStream::acknowledgedOne, [&reads] { ++reads; });
                readers.back()->start();
            }
        }
    });
    // The readers have their reads under way before the first write.
    QVERIFY(waitBusyUntil([&] { return reads >= 6; }, 30000));

    WriteStream writer(writing.url(), writing.token(), Writes,
                       [&random](int n) { return ledgerEntry(QStringLiteral("w%1").arg(n), n, random); });
    writer.start();
    QVERIFY(waitBusyUntil([&] { return writer.isDone() || writer.isStalled(); }, WritingTimeoutMs));
    const int readsMeanwhile = reads;
    QVERIFY(writer.isDone());
    QCOMPARE(writer.refused(), 0);
    // Writes take about 15 ms on a quiet machine; in order behind each other, never behind the
    // readers. The bounds grow with what the machine's load made of the same writes without readers
    // just before (their median over those 15 ms), as the fault does not.
    QList<qint64> took = writer.durations();
    std::sort(took.begin(), took.end());
    const qint64 median = took.at(took.size() / 2);
    const qint64 quietMedian = quietTook.at(quietTook.size() / 2);
    const double load = std::max(1.0, double(quietMedian) / 15);
    qInfo() << "single-entry writes beside" << readers.size() << "readers: median" << median << "ms, max"
            << took.last() << "ms; reads answered:" << readsMeanwhile << "; without readers: median"
            << quietMedian << "ms";
    QVERIFY2(median < 100 * kSanitizedSlowdown * load,
             qPrintable(QStringLiteral("median %1 ms, %2 ms without readers").arg(median).arg(quietMedian)));
    // A write that waited for the readers to leave the lock free took a second and more.
    QVERIFY2(
        took.last() < 500 * kSanitizedSlowdown * load,
        qPrintable(QStringLiteral("max %1 ms, %2 ms without readers").arg(took.last()).arg(quietMedian)));

    // The readers finish their last reads, none of them refused.
    onReaderThread([&] {
        for (const auto &reader : readers)
            reader->stop();
    });
    bool finished = false;
    QVERIFY(waitBusyUntil(
        [&] {
            onReaderThread([&] {
                finished = std::all_of(readers.begin(), readers.end(),
                                       [](const auto &r) { return r->isDone() || r->isStalled(); });
            });
            return finished;
        },
        30000));
    int refusedReads = 0;
    int stalledReaders = 0;
    onReaderThread([&] {
        for (const auto &reader : readers) {
            refusedReads += reader->refused();
            stalledReaders += reader->isStalled() ? 1 : 0;
        }
    });
    QCOMPARE(refusedReads, 0);
    QCOMPARE(stalledReaders, 0);
    QCOMPARE(BalanceCheck::mismatches(writing.service().store(), domain), QStringList());
}
