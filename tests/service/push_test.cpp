#include "push_test.h"

#include "accounts/token_service.h"
#include "postgres_cluster.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "push/push_hub.h"
#include "sanitized_build.h"
#include "store/record_writer.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <memory>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <QThread>
#include <vector>

namespace {

QJsonArray decode(const QString &frame)
{
    return QJsonDocument::fromJson(frame.toUtf8()).array();
}

} // namespace

void PushTest::pushesReachOwnCompanyOnly()
{
    TestService service;
    const TestService::Company other = service.createCompany();
    TestSocket mine1(service.url()), mine2(service.url()), theirs(service.url());
    QVERIFY(mine1.authenticate(service.token()));
    QVERIFY(mine2.authenticate(service.token()));
    QVERIFY(theirs.authenticate(other.token));

    TestClient client(service.url(), service.token());
    const QJsonObject stored =
        client.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", "Ayşe"}}}})
            .object();
    for (TestSocket *socket : {&mine1, &mine2}) {
        const QJsonArray frame = decode(socket->next());
        QCOMPARE(frame.size(), 2);
        QCOMPARE(frame.at(1).toObject(), stored);
    }
    QVERIFY(theirs.staysQuiet(300));

    TestClient otherClient(service.url(), other.token);
    otherClient.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", "Mehmet"}}}});
    QCOMPARE(decode(theirs.next()).at(1).toObject().value("name").toString(), "Mehmet");
    QVERIFY(mine1.staysQuiet(300));
}

void PushTest::listPushIsOneFrame()
{
    TestService service;
    service.service().actions().addAction("test.bulk", [](RequestContext &ctx, const QJsonObject &) {
        QJsonArray stored;
        for (const char *name : {"a", "b", "c"})
            stored.append(RecordWriter::store(ctx, "task", {{"name", name}}));
        ctx.push("task", stored);
        return QJsonValue(stored.first());
    });
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    TestClient(service.url(), service.token()).run("test.bulk");
    const QJsonArray frame = decode(socket.next());
    QCOMPARE(frame.at(0).toString(), "task");
    QCOMPARE(frame.at(1).toArray().size(), 3);
    QVERIFY(socket.staysQuiet(200));
}

void PushTest::failedRequestPushesNothing()
{
    TestService service;
    service.service().actions().addAction(
        "test.fails", [](RequestContext &ctx, const QJsonObject &) -> QJsonValue {
            ctx.push("task", RecordWriter::store(ctx, "task", {{"name", "half"}}));
            throw ServiceError("bad_request", "second half failed");
        });
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    TestClient client(service.url(), service.token());
    QCOMPARE(client.run("test.fails").errorCode(), QStringLiteral("bad_request"));
    QVERIFY(socket.staysQuiet(300));
    QCOMPARE(client.listAll("collection.list", {{"collection", "task"}}).size(), 0);
}

void PushTest::failedPushKeepsCommittedWrite()
{
    TestService service;
    CollectionPolicy policy;
    policy.audience = [](const QJsonObject &, const Principal &) -> bool {
        throw ServiceError("internal", "audience failed");
    };
    service.service().actions().setPolicy("agenda", policy);
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    TestClient client(service.url(), service.token());
    const auto reply =
        client.run("record.new", {{"collection", "agenda"}, {"record", QJsonObject{{"name", "Plan"}}}});
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
    QCOMPARE(client.listAll("collection.list", {{"collection", "agenda"}}).size(), 1);
}

void PushTest::refusedSockets_data()
{
    QTest::addColumn<QString>("firstFrame");
    QTest::newRow("ping before jwt") << "ping";
    QTest::newRow("garbage token") << R"(["jwt", "abc.def.ghi"])";
    QTest::newRow("not json") << "hello";
    QTest::newRow("three items") << R"(["jwt", "x", "y"])";
}

void PushTest::refusedSockets()
{
    QFETCH(QString, firstFrame);

    TestService service;
    TestSocket socket(service.url());
    QVERIFY(socket.open());
    socket.send(firstFrame);
    QVERIFY(socket.waitClosed());
    QCOMPARE(socket.closeCode(), PushHub::UnauthorizedCloseCode);
    QVERIFY(socket.next(100).isEmpty());
    QCOMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 0);
}

void PushTest::silentSocketIsClosed()
{
    TestService service([](Config &c) { c.socketAuthTimeout = std::chrono::milliseconds(300); });
    TestSocket socket(service.url());
    QVERIFY(socket.open());
    QVERIFY(socket.waitClosed(3000));
    // Not 4401: a client too slow to send its token connects again instead of signing out.
    QCOMPARE(socket.closeCode(), PushHub::SilentCloseCode);
}

void PushTest::socketClosesWhenItsTokenExpires()
{
    TestService service;
    const TestService::Company &company = service.company();
    const QByteArray shortLived =
        service.service().tokens().issue({company.domain, company.userId}, std::chrono::seconds(2));
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(shortLived));
    TestClient writer(service.url(), service.token());
    writer.run("record.new", {{"collection", "task"}, {"record", QJsonObject{{"name", "before"}}}});
    QCOMPARE(decode(socket.next()).at(0).toString(), "task");

    QVERIFY(socket.waitClosed(4000));
    QCOMPARE(socket.closeCode(), PushHub::UnauthorizedCloseCode);
    QCOMPARE(service.service().pushHub().authenticatedCount(company.domain), 0);
    writer.run("record.new", {{"collection", "task"}, {"record", QJsonObject{{"name", "after"}}}});
    QVERIFY(socket.next(200).isEmpty());
}

void PushTest::answersPingAndChannelList()
{
    TestService service;
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    socket.send("ping");
    QCOMPARE(socket.next(), QStringLiteral("pong"));
    socket.send("channel_list");
    const QJsonDocument answer = QJsonDocument::fromJson(socket.next().toUtf8());
    QVERIFY(answer.isObject());
}

void PushTest::oversizedFrameClosesSocket()
{
    TestService service([](Config &c) { c.maxFrameBytes = 1024; });
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(service.token()));
    socket.send(QString(4096, u'x'));
    QVERIFY(socket.waitClosed());
    QCOMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 0);
}

void PushTest::otherPathIsClosed()
{
    TestService service;
    TestSocket socket(service.url(), "/other");
    socket.open();
    QVERIFY(socket.waitClosed());
    QVERIFY(!socket.isOpen());
}

void PushTest::loginPushLeavesTheEventLoopFree()
{
    if (testStore() == u"postgresql")
        QSKIP("the bulk writes hold SQLite's one writer connection, which the login push must not wait "
              "for; on PostgreSQL every worker writes on a connection of its own, so there is no single "
              "writer to hold or to wait for");
    TestService service;
    // A bulk write that holds the writer for a while, one after another from one company.
    service.service().actions().addAction("test.bulk_write", [](RequestContext &ctx, const QJsonObject &) {
        for (int i = 0; i < 50; ++i)
            RecordWriter::store(ctx, "task", {{"n", i}});
        QThread::msleep(250);
        return QJsonValue(true);
    });
    const QString domain = service.company().domain;
    TestSocket manager(service.url());
    QVERIFY(manager.authenticate(service.token()));
    std::vector<std::unique_ptr<TestSocket>> subUsers;
    for (int i = 0; i < 3; ++i) {
        subUsers.push_back(std::make_unique<TestSocket>(service.url()));
        QVERIFY(subUsers.back()->authenticate(service.createUser(domain, {"admin"}).token));
    }
    const TestService::Company bulk = service.createCompany(QStringLiteral("Toplu Yapı"));
    TestSocket third(service.url());
    QVERIFY(third.authenticate(service.createCompany(QStringLiteral("Üçüncü Yapı")).token));

    TestClient client(service.url(), service.token());
    QJsonObject login;
    for (const QJsonValue &stored : client.listAll("collection.list", {{"collection", "login"}})) {
        if (stored["_id"] == service.company().userId)
            login = stored.toObject();
    }
    login.insert("name", "Yeni Ad");

    third.startPinging(50);
    const auto bulkDone = std::make_shared<int>(0);
    constexpr int BulkWrites = 6;
    for (int i = 0; i < BulkWrites; ++i)
        service.service().run(R"({"action":"test.bulk_write","data":{}})", bulk.token,
                              QHostAddress::LocalHost, "application/json",
                              [bulkDone](const QByteArray &) { ++*bulkDone; });
    // The manager renames himself while the bulk writes take turns with his write at the writer.
    QTest::qWait(50);
    QVERIFY(client.run("record.new", {{"collection", "login"}, {"record", login}}).errorCode().isEmpty());
    QVERIFY(manager.skipPast("Yeni Ad"));
    QTRY_COMPARE(*bulkDone, BulkWrites);
    const qint64 longest = third.stopPinging();
    qInfo() << "the longest wait for a pong:" << longest << "ms of the loop's own time";

    // In the event loop's own time: a loop that waits for the writer is held for the bulk writes'
    // 250 ms and more; the time a loaded machine keeps it from a processor does not count.
    QVERIFY2(longest < 100 * kSanitizedSlowdown, qPrintable(QStringLiteral("%1 ms of its own").arg(longest)));
    for (const auto &subUser : subUsers)
        QVERIFY(subUser->staysQuiet(0));
}
