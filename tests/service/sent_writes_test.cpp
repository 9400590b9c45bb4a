#include "sent_writes_test.h"

#include "protocol/sent_writes.h"
#include "random_run.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QHash>
#include <QRandomGenerator>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// How long the service keeps the answers.
const std::chrono::milliseconds Kept = Config().sentWritesKept;

// How many records the company has in collection, read from the store itself.
int countOf(TestService &service, const QString &domain, const QString &collection)
{
    const std::unique_ptr<StoreTransaction> tx = service.service().store().begin();
    return int(tx->select(domain, collection, nullptr, 0, 1000000).records.size());
}

int keptOf(TestService &service, const QString &domain)
{
    return countOf(service, domain, QStringLiteral("sent_writes"));
}

// A housekeeping round, waited for.
bool housekeep(TestService &service)
{
    service.service().housekeeping();
    return QTest::qWaitFor([&] { return service.service().pendingStoreWork() == 0; }, 60000);
}

// A "task" written with id; its answer.
QByteArray writeTaskWithId(TestClient &client, const QByteArray &id, const QString &name)
{
    client.setWriteId(id);
    return client.run("record.new", recordNewData("task", {{"name", name}})).body;
}

} // namespace

void SentWritesTest::cleanup()
{
    Clock::reset();
}

void SentWritesTest::oldAnswersGoAtHousekeeping()
{
    TestService service;
    const TestService::Company other = service.createCompany();
    const QString domain = service.company().domain;
    TestClient client(service.url(), service.token());
    TestClient otherClient(service.url(), other.token);
    Clock::setNow(Clock::now());

    const QByteArray first = writeTaskWithId(client, "id-old", "eski");
    QVERIFY(first.contains("\"_id\":\"task/"));
    writeTaskWithId(otherClient, "id-old", "öteki şirketin eskisi");
    Clock::advance(Kept - 1h);
    const QByteArray young = writeTaskWithId(client, "id-young", "yeni");
    QCOMPARE(keptOf(service, domain), 2);
    QCOMPARE(keptOf(service, other.domain), 1);

    // The first ones are now older than the time answers are kept, the last one is not.
    Clock::advance(2h);
    QVERIFY(housekeep(service));
    QCOMPARE(keptOf(service, domain), 1);
    QCOMPARE(keptOf(service, other.domain), 0);
    // Only the kept answers went.
    QCOMPARE(countOf(service, domain, "task"), 2);
    QCOMPARE(countOf(service, other.domain, "task"), 1);
    QCOMPARE(countOf(service, domain, "login"), 1);

    // Sent again within the time: the first answer, nothing stored.
    QCOMPARE(writeTaskWithId(client, "id-young", "yeni"), young);
    QCOMPARE(countOf(service, domain, "task"), 2);
    // Sent again that late (the program never does): a write of its own.
    const QByteArray late = writeTaskWithId(client, "id-old", "eski");
    QVERIFY(late.contains("\"_id\":\"task/"));
    QVERIFY(late != first);
    QCOMPARE(countOf(service, domain, "task"), 3);
    QCOMPARE(writeTaskWithId(client, "id-old", "eski"), late);
    QCOMPARE(keptOf(service, domain), 2);
}

void SentWritesTest::largeRecordIsStoredWithAnId_data()
{
    QTest::addColumn<QString>("text");
    // Characters written escaped in the record's text, and escaped again in the kept answer's.
    QTest::newRow("quotes") << QString(48 * 1024, u'"');
    QTest::newRow("backslashes") << QString(48 * 1024, u'\\');
    QTest::newRow("line ends") << QString(48 * 1024, u'\n');
    QTest::newRow("control characters") << QString(20 * 1024, QChar(1));
    QTest::newRow("plain, at the limit") << QString(RecordBytes - 300, u'x');
}

void SentWritesTest::largeRecordIsStoredWithAnId()
{
    QFETCH(QString, text);
    TestService &service = m_rows.get();
    const TestService::Company company = service.createCompany();
    const QString domain = company.domain;
    TestClient client(service.url(), company.token);
    const QByteArray first = writeTaskWithId(client, "id-large", text);
    QVERIFY2(first.contains("\"_id\":\"task/"), first.left(200));
    QVERIFY(first.size() > RecordBytes * 2 / 3);
    QCOMPARE(writeTaskWithId(client, "id-large", text), first);
    QCOMPARE(countOf(service, domain, "task"), 1);
}

void SentWritesTest::backlogGoesInBatches()
{
    TestService service;
    const QString domain = service.company().domain;
    const QString small = service.createCompany().domain;
    TestClient client(service.url(), service.token());
    Clock::setNow(Clock::now());
    // More than a sweep's batch in one company and a few in another, straight in the store as the
    // writes keep them.
    const int due = SentWrites::Sweep::Batch * 2 + 7;
    {
        const std::unique_ptr<StoreTransaction> tx = service.service().store().begin();
        for (int i = 0; i < due; ++i)
            SentWrites::remember(*tx, domain, QByteArray::number(i), Reply::jsonText("{}"));
        for (int i = 0; i < 3; ++i)
            SentWrites::remember(*tx, small, QByteArray::number(i), Reply::jsonText("{}"));
        tx->commit();
    }
    Clock::advance(Kept + 1ms);
    const QByteArray kept = writeTaskWithId(client, "id-kept", "kalan");
    QCOMPARE(keptOf(service, domain), due + 1);
    {
        // A transaction takes one batch (and, not committed, leaves them).
        const std::unique_ptr<StoreTransaction> tx = service.service().store().begin();
        QCOMPARE(SentWrites::forget(*tx, domain, Clock::nowMs() - Kept.count(), SentWrites::Sweep::Batch),
                 SentWrites::Sweep::Batch);
    }

    QVERIFY(housekeep(service));
    QCOMPARE(keptOf(service, domain), 1);
    QCOMPARE(keptOf(service, small), 0);
    QCOMPARE(writeTaskWithId(client, "id-kept", "kalan"), kept);
    // A write after them goes after every record still stored.
    writeTaskWithId(client, "id-after", "sonra");
    QCOMPARE(countOf(service, domain, "task"), 2);
    QCOMPARE(keptOf(service, domain), 2);
}

void SentWritesTest::randomWritesAndRounds()
{
    const RandomRun run(80);
    QRandomGenerator random(run.seed);
    // Its rounds are the test's own: one of the timer's would remove answers the test counts on.
    TestService service([](Config &config) { config.housekeepingEvery = std::chrono::hours(24); });
    const TestService::Company companies[2] = {service.company(), service.createCompany()};
    TestClient clients[2] = {TestClient(service.url(), companies[0].token),
                             TestClient(service.url(), companies[1].token)};
    Clock::setNow(Clock::now());

    struct Answer
    {
        qint64 at = 0;
        QByteArray body;
    };
    // Per company, the answers that must still be kept, by id.
    QHash<QByteArray, Answer> kept[2];
    int tasks[2] = {0, 0};
    int ids = 0;
    const QList<std::chrono::milliseconds> moves{1min, 1h, 6h, 20h, 23h, 25h};

    for (int step = 0; step < run.steps; ++step) {
        const int c = int(random.bounded(2));
        const int what = int(random.bounded(10));
        if (what < 4) {
            const QByteArray id = "id-" + QByteArray::number(++ids);
            const QByteArray body = writeTaskWithId(clients[c], id, QStringLiteral("iş %1").arg(ids));
            QVERIFY2(body.contains("\"_id\":\"task/"), run.failure("a new write failed: " + body));
            kept[c].insert(id, {Clock::nowMs(), body});
            ++tasks[c];
        } else if (what < 7 && ids > 0) {
            // An id sent before, to this company or the other one.
            const QByteArray id = "id-" + QByteArray::number(1 + random.bounded(ids));
            const QByteArray body = writeTaskWithId(clients[c], id, QStringLiteral("tekrar"));
            if (kept[c].contains(id)) {
                QVERIFY2(body == kept[c].value(id).body,
                         run.failure(QStringLiteral("step %1: a write sent again was not answered as "
                                                    "the first")
                                         .arg(step)));
            } else {
                QVERIFY2(body.contains("\"_id\":\"task/"), run.failure("a new write failed: " + body));
                kept[c].insert(id, {Clock::nowMs(), body});
                ++tasks[c];
            }
        } else if (what < 9) {
            Clock::advance(moves.at(random.bounded(int(moves.size()))));
        } else {
            QVERIFY(housekeep(service));
            const qint64 before = Clock::nowMs() - Kept.count();
            for (QHash<QByteArray, Answer> &answers : kept) {
                for (auto it = answers.begin(); it != answers.end();)
                    it = it->at < before ? answers.erase(it) : std::next(it);
            }
        }
        for (int i = 0; i < 2; ++i) {
            // Nothing is stored twice; the answers older than their time are gone after a round.
            QVERIFY2(countOf(service, companies[i].domain, "task") == tasks[i],
                     run.failure(QStringLiteral("step %1: tasks stored").arg(step)));
            QVERIFY2(keptOf(service, companies[i].domain) == kept[i].size(),
                     run.failure(QStringLiteral("step %1: answers kept").arg(step)));
        }
    }
}
