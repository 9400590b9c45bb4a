#include "connection_abuse_test.h"

#include "push/push_hub.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "sanitized_build.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <deque>
#include <fcntl.h>
#include <memory>
#include <QCoreApplication>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <QTest>
#include <QTimer>
#include <sys/resource.h>
#include <vector>

namespace {

constexpr auto ShortIdle = std::chrono::milliseconds(300);
// Another client address than the tests' own clients (127.0.0.1) on the loopback.
const QHostAddress Stranger(QStringLiteral("127.0.0.2"));

// A whole WebSocket handshake for "/ws".
const QByteArray PushUpgrade = "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n"
                               "Connection: Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                               "Sec-WebSocket-Version: 13\r\n\r\n";

// The company's manager signs in with the password on a fresh connection; the token, or nothing.
QByteArray managerToken(const TestService &service, const RegisteredCompany &company)
{
    const TestClient::Reply reply =
        TestClient(service.url())
            .run("domain.login", {{"user", company.email}, {"password", company.password}});
    return reply.object()["token"].toString().toUtf8();
}

// A list request of the company's on a fresh connection; true when it was answered with the list.
bool served(const TestService &service, const QByteArray &token)
{
    const TestClient::Reply reply =
        TestClient(service.url(), token).run("collection.list", {{"collection", "task"}});
    return reply.status == 200 && reply.errorCode().isEmpty();
}

QByteArray formOfEmptyParts(int parts, const QByteArray &boundary)
{
    QByteArray body =
        "--" + boundary + "\r\nContent-Disposition: form-data; name=\"action\"\r\n\r\nfs.put\r\n";
    for (int i = parts; i > 0; --i)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"data[p" +
                QByteArray::number(i) + "]\"\r\n\r\n\r\n";
    return body + "--" + boundary + "--\r\n";
}

QByteArray jsonOfMembers(int members)
{
    QByteArray record;
    for (int i = 0; i < members; ++i)
        record += (i ? ",\"k" : "\"k") + QByteArray::number(i) + "\":0";
    return R"({"action":"record.new","data":{"collection":"task","record":{)" + record + "}}}";
}

} // namespace

void ConnectionAbuseTest::stalledUploadsAreClosedAndFreed()
{
    TestService service([](Config &config) { config.idleTimeout = ShortIdle; });
    std::vector<std::unique_ptr<RawConnection>> uploads;
    const QByteArray almost(9999, 'x');
    for (int i = 0; i < 20; ++i) {
        uploads.push_back(std::make_unique<RawConnection>(service.url()));
        uploads.back()->post(almost, "application/json", service.token(), almost.size() + 1);
    }
    QTRY_COMPARE(service.service().bufferedRequestBytes() >= 20 * qint64(almost.size()), true);
    for (const auto &upload : uploads)
        QVERIFY(upload->waitClosed(5000));
    QCOMPARE(service.service().bufferedRequestBytes(), 0);
    // A client that keeps talking is not idle.
    TestClient client(service.url(), service.token());
    QCOMPARE(client.run("collection.list", {{"collection", "task"}}).status, 200);
}

void ConnectionAbuseTest::bufferedBytesAreCapped()
{
    TestService service([](Config &config) { config.maxBufferedBytes = 50 * 1024; });
    RawConnection first(service.url());
    RawConnection second(service.url());
    const QByteArray part(40 * 1024, 'x');
    first.post(part, "application/json", service.token(), 2 * part.size());
    QTRY_COMPARE(service.service().bufferedRequestBytes() >= part.size(), true);
    second.post(part, "application/json", service.token(), 2 * part.size());
    QVERIFY(second.reply().startsWith("HTTP/1.1 503"));
    // The first goes on as if nothing happened.
    first.send(part);
    QVERIFY(RawConnection::bodyOf(first.reply()).contains("bad_request"));
}

void ConnectionAbuseTest::idleConnectionsLeaveRoomForClients()
{
    constexpr int Cap = 20;
    TestService service([](Config &config) { config.maxConnections = Cap; });
    std::vector<std::unique_ptr<RawConnection>> idle;
    for (int i = 0; i < 2 * Cap; ++i)
        idle.push_back(std::make_unique<RawConnection>(service.url()));
    QTest::qWait(100);
    QVERIFY(service.service().openConnections() <= Cap + 1);
    // A client still gets in and is answered: the longest idle connections gave way.
    TestClient client(service.url());
    const TestClient::Reply reply = client.run("domain.is_user_taken", {{"email", "kimse@example.com"}});
    QCOMPARE(reply.body, QByteArray("false"));
}

void ConnectionAbuseTest::exhaustedDescriptorsPauseAccepting()
{
    TestService service;
    rlimit saved{};
    QCOMPARE(getrlimit(RLIMIT_NOFILE, &saved), 0);
    int open = 0;
    for (int fd = 0; fd < 4096; ++fd)
        open += fcntl(fd, F_GETFD) != -1 ? 1 : 0;
    // Room for a handful of connections only: both ends of each live in this process.
    rlimit tight = saved;
    tight.rlim_cur = rlim_t(open + 12);
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &tight), 0);
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < 20; ++i)
        crowd.push_back(std::make_unique<RawConnection>(service.url()));
    QTest::qWait(300);
    // Accepting rests instead of spinning: the process stays mostly idle meanwhile.
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    QTest::qWait(500);
    getrusage(RUSAGE_SELF, &after);
    const auto cpuMs = [](const rusage &u) {
        return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000 +
               (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000;
    };
    const long busy = cpuMs(after) - cpuMs(before);
    crowd.clear();
    QCOMPARE(setrlimit(RLIMIT_NOFILE, &saved), 0);
    QVERIFY2(busy < 250, qPrintable(QStringLiteral("%1 ms of CPU in 500 ms").arg(busy)));
    // ... and resumes once descriptors are free again.
    TestClient client(service.url());
    QCOMPARE(client.run("domain.is_user_taken", {{"email", "kimse@example.com"}}).body, QByteArray("false"));
}

void ConnectionAbuseTest::slowBodiesAreRefusedBeforeDecoding_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("withToken");
    QTest::addColumn<QString>("error");
    const QByteArray boundary = "b0undary";
    const QByteArray form = "multipart/form-data; boundary=" + boundary;
    QTest::newRow("2 MB form of empty parts, no token")
        << formOfEmptyParts(40000, boundary) << form << false << "unauthorized";
    QTest::newRow("200,000 members, no token")
        << jsonOfMembers(200000) << QByteArray("application/json") << false << "unauthorized";
    QTest::newRow("form of 2,000 parts") << formOfEmptyParts(2000, boundary) << form << true << "bad_request";
    QTest::newRow("200,000 members") << jsonOfMembers(200000) << QByteArray("application/json") << true
                                     << "bad_request";
    QTest::newRow("public action in a large body")
        << R"({"action":"domain.is_user_taken","data":{"email":"a@b.co","pad":")" + QByteArray(100000, 'x') +
               "\"}}"
        << QByteArray("application/json") << false << "unauthorized";
}

void ConnectionAbuseTest::slowBodiesAreRefusedBeforeDecoding()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, contentType);
    QFETCH(bool, withToken);
    QFETCH(QString, error);
    TestService service;
    TestClient client(service.url(), withToken ? service.token() : QByteArray());
    const TestClient::Reply reply = client.post(body, contentType);
    QCOMPARE(reply.errorCode(), error);
    if (error == u"bad_request")
        QVERIFY2(reply.body.contains("too many"), reply.body);
    // Nothing was stored.
    TestClient manager(service.url(), service.token());
    QCOMPARE(manager.listAll("collection.list", {{"collection", "task"}}).size(), 0);
}

void ConnectionAbuseTest::nonCanonicalTokensAreRefused_data()
{
    QTest::addColumn<int>("part");
    QTest::newRow("header") << 0;
    QTest::newRow("claims") << 1;
    QTest::newRow("signature") << 2;
}

void ConnectionAbuseTest::nonCanonicalTokensAreRefused()
{
    QFETCH(int, part);
    TestService service;
    QList<QByteArray> parts = service.token().split('.');
    parts[part] += '=';
    TestClient client(service.url(), parts.join('.'));
    QCOMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), "unauthorized");
    TestSocket socket(service.url());
    QVERIFY(socket.open());
    socket.send(QString::fromLatin1(jwtMessage(parts.join('.'))));
    QVERIFY(socket.waitClosed());
    QCOMPARE(socket.closeCode(), PushHub::UnauthorizedCloseCode);
}

void ConnectionAbuseTest::pushSocketThatNeverReadsIsClosed()
{
    TestService service([](Config &config) { config.maxPushBacklogBytes = 256 * 1024; });
    RawConnection stuck(service.url());
    stuck.socket().setReadBufferSize(1024);
    QVERIFY(upgradeToPush(stuck));
    stuck.send(wsFrame(0x81, jwtMessage(service.token())));
    TestSocket reader(service.url());
    QVERIFY(reader.authenticate(service.token()));
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 2);

    TestClient client(service.url(), service.token());
    const QString filler(200 * 1024, u'x');
    for (int i = 0; i < 100 && service.service().pushHub().authenticatedCount(service.company().domain) == 2;
         ++i) {
        QCOMPARE(client.run("record.new", {{"collection", "task"}, {"record", QJsonObject{{"note", filler}}}})
                     .status,
                 200);
        while (!reader.next(50).isEmpty()) {
        }
    }
    // The reader stays; the socket that never read went.
    QCOMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 1);
    QVERIFY(reader.isOpen());
}

void ConnectionAbuseTest::closedPushSocketsFreeTheirPlaces()
{
    constexpr int Cap = 4;
    TestService service([](Config &config) { config.maxConnections = Cap; });
    for (int i = 0; i < 2 * Cap; ++i) {
        TestSocket socket(service.url());
        QVERIFY(socket.authenticate(service.token()));
    }
    QTRY_COMPARE(service.service().openConnections(), 0);
    // The cap still holds connections of its own size, and a client is answered beside them.
    std::vector<std::unique_ptr<TestSocket>> open;
    for (int i = 0; i < Cap - 1; ++i) {
        open.push_back(std::make_unique<TestSocket>(service.url()));
        QVERIFY(open.back()->authenticate(service.token()));
    }
    TestClient client(service.url());
    QCOMPARE(client.run("domain.is_user_taken", {{"email", "kimse@example.com"}}).body, QByteArray("false"));
    for (const auto &socket : open)
        QVERIFY(socket->isOpen());
}

void ConnectionAbuseTest::strangerAtTheCapLeavesRoomForOthers_data()
{
    // What one address holds the slots with: each sends now and then, so none is idle.
    QTest::addColumn<QByteArray>("opening");
    QTest::addColumn<bool>("signIn");
    QTest::newRow("requests trickled without a token")
        << QByteArray("POST /run HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                      "Content-Length: 1000\r\n\r\n{\"action\"")
        << false;
    QTest::newRow("half-open upgrades")
        << QByteArray("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\n") << false;
    // Signed-in push sockets hold their places (the connection cap closes none of them): their
    // login's cap bounds them.
    QTest::newRow("signed-in push sockets beyond their login's cap") << QByteArray() << true;
}

void ConnectionAbuseTest::strangerAtTheCapLeavesRoomForOthers()
{
    QFETCH(QByteArray, opening);
    QFETCH(bool, signIn);
    constexpr int Cap = 24;
    TestService service([](Config &config) {
        config.maxConnections = Cap;
        config.maxPushSocketsPerLogin = Cap / 2;
    });
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < Cap; ++i) {
        held.push_back(std::make_unique<RawConnection>(service.url(), Stranger));
        if (signIn) {
            QVERIFY(upgradeToPush(*held.back()));
            held.back()->send(wsFrame(0x81, jwtMessage(service.token())));
        } else {
            held.back()->send(opening);
        }
    }
    QTRY_COMPARE(service.service().openConnections(), signIn ? Cap / 2 : Cap);
    // Another company's client is served every time, from its own address.
    const TestService::Company other = service.createCompany(QStringLiteral("Başka Yapı"));
    int served = 0;
    for (int i = 0; i < 6; ++i) {
        TestClient client(service.url(), other.token);
        const TestClient::Reply reply = client.run("collection.list", {{"collection", "task"}});
        served += reply.status == 200 && reply.errorCode().isEmpty() ? 1 : 0;
    }
    QCOMPARE(served, 6);
    QVERIFY(service.service().openConnections() <= Cap);
}

void ConnectionAbuseTest::pushSocketsOfOneLoginAreCapped()
{
    TestService service;
    const int cap = service.service().config().maxPushSocketsPerLogin;
    std::vector<std::unique_ptr<TestSocket>> sockets;
    for (int i = 0; i <= cap; ++i) {
        sockets.push_back(std::make_unique<TestSocket>(service.url()));
        QVERIFY(sockets.back()->authenticate(service.token()));
    }
    // The oldest gave way to the newest.
    QVERIFY(sockets.front()->waitClosed());
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(service.company().domain), cap);
    for (std::size_t i = 1; i < sockets.size(); ++i)
        QVERIFY(sockets[i]->isOpen());
}

void ConnectionAbuseTest::quietPushSocketIsClosed()
{
    TestService service([](Config &config) { config.pushIdleTimeout = std::chrono::milliseconds(400); });
    TestSocket quiet(service.url());
    QVERIFY(quiet.authenticate(service.token()));
    TestSocket pinging(service.url());
    QVERIFY(pinging.authenticate(service.token()));
    QTimer ping;
    QObject::connect(&ping, &QTimer::timeout, [&pinging] { pinging.send(QStringLiteral("ping")); });
    ping.start(100);
    QVERIFY(quiet.waitClosed());
    QCOMPARE(quiet.closeCode(), PushHub::SilentCloseCode);
    QVERIFY(pinging.isOpen());
}

void ConnectionAbuseTest::tricklingRequestIsClosed()
{
    // A byte every 50 ms is never quiet for the idle time-out, but far below the minimum rate.
    TestService service([](Config &config) { config.idleTimeout = ShortIdle; });
    RawConnection trickle(service.url(), Stranger);
    trickle.post("{", "application/json", service.token(), 1000);
    QTimer drip;
    QObject::connect(&drip, &QTimer::timeout, [&trickle] { trickle.send(" "); });
    drip.start(50);
    QVERIFY(trickle.waitClosed(5000));
    QTRY_COMPARE(service.service().bufferedRequestBytes(), 0);
}

void ConnectionAbuseTest::tokenlessBodyIsRefusedBeforeItComes()
{
    // Only the header is sent: the answer must not wait for a body that may never come.
    TestService service;
    RawConnection stranger(service.url(), Stranger);
    stranger.post({}, "application/json", {}, service.service().config().maxPublicBodyBytes + 1);
    const QByteArray reply = stranger.reply();
    QVERIFY2(RawConnection::bodyOf(reply).contains("unauthorized"), reply);
    QCOMPARE(service.service().bufferedRequestBytes(), 0);
}

void ConnectionAbuseTest::strangerHoldsOnlyItsShareOfTheBuffer()
{
    constexpr qint64 Pool = 128 * 1024;
    constexpr qint64 Part = 2 * 1024;
    TestService service([](Config &config) { config.maxBufferedBytes = Pool; });
    // Small pieces of bodies a public action may send, on ever more connections, until the pool
    // is full to the last piece.
    const qint64 declared = service.service().config().maxPublicBodyBytes;
    std::vector<std::unique_ptr<RawConnection>> held;
    for (int i = 0; i < 2 * Pool / Part; ++i) {
        held.push_back(std::make_unique<RawConnection>(service.url(), Stranger));
        held.back()->post(QByteArray(Part, 'x'), "application/json", {}, declared);
        // The service accepts (and reads) as they come, before its backlog of connections fills.
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(service.service().bufferedRequestBytes() >= Pool - 2 * Part);
    // A signed-in client of another address still gets its large request in.
    TestClient client(service.url(), service.token());
    const QJsonObject record{{"note", QString(200 * 1024, u'x')}};
    const TestClient::Reply reply = client.run("record.new", {{"collection", "task"}, {"record", record}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errorCode(), QString());
}

void ConnectionAbuseTest::pushBacklogIsBoundedPerLoginAndCompany_data()
{
    QTest::addColumn<bool>("ofOneLogin");
    QTest::newRow("sockets of one login") << true;
    QTest::newRow("sockets of one company") << false;
}

void ConnectionAbuseTest::pushBacklogIsBoundedPerLoginAndCompany()
{
    QFETCH(bool, ofOneLogin);
    constexpr qint64 PerSocket = 1024 * 1024;
    constexpr qint64 PerGroup = 3 * PerSocket / 2;
    TestService service([ofOneLogin](Config &config) {
        config.maxPushBacklogBytes = PerSocket;
        config.maxPushBacklogBytesPerLogin = ofOneLogin ? PerGroup : 100 * PerSocket;
        config.maxPushBacklogBytesPerCompany = ofOneLogin ? 100 * PerSocket : PerGroup;
    });
    const QString domain = service.company().domain;
    // Four sockets that never read, each of another login when the company's bound is tested. Each
    // login writes records only its own sockets receive, so that the sockets hold bytes apart
    // (a message they all receive is held once).
    QList<QByteArray> writers;
    std::vector<std::unique_ptr<RawConnection>> stuck;
    for (int i = 0; i < 4; ++i) {
        const QByteArray token = ofOneLogin ? service.token() : service.createUser(domain, {"admin"}).token;
        if (writers.isEmpty() || !ofOneLogin)
            writers.append(token);
        stuck.push_back(std::make_unique<RawConnection>(service.url()));
        stuck.back()->socket().setReadBufferSize(1024);
        QVERIFY(upgradeToPush(*stuck.back()));
        stuck.back()->send(wsFrame(0x81, jwtMessage(token)));
    }
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(domain), 4);
    // A socket of the first login that reads: it is never the one to go.
    TestSocket reader(service.url());
    QVERIFY(reader.authenticate(writers.first()));

    const QJsonObject record{{"type", "note"}, {"note", QString(250 * 1024, u'x')}};
    qint64 most = 0;
    for (int i = 0; i < 60 && service.service().pushHub().authenticatedCount(domain) > 1; ++i) {
        TestClient client(service.url(), writers.at(i % writers.size()));
        QCOMPARE(client.run("record.new", {{"collection", "local_sync"}, {"record", record}}).status, 200);
        // The write's pushes are queued before its reply is sent: the hub's figure holds them now.
        most = std::max(most, service.service().pushHub().backlogBytes(domain));
        while (!reader.next(0).isEmpty()) {
        }
    }
    QVERIFY2(most > 0 && most <= PerGroup, qPrintable(QString::number(most)));
    QVERIFY(service.service().pushHub().authenticatedCount(domain) < 5);
    QVERIFY(reader.isOpen());
}

void ConnectionAbuseTest::largePushToManyLoginsClosesNone()
{
    // One write of 10,000 ledger entries, one frame of some 4 MB, to 36 logins with one socket
    // each that reads: the frame is held once, within every bound however many sockets hold it.
    TestService service(allowSlowRequests);
    const QString domain = service.company().domain;
    for (const QString account : {"main", "bank"})
        service.seed(domain, {{"_id", "accounts/" + account}, {"_key", account}, {"name", account}});
    // Readers of the raw stream: a WebSocket client of this thread would take longer to decode
    // 36 such frames than the service takes to send them.
    std::vector<std::unique_ptr<RawConnection>> readers;
    std::vector<QByteArray> received(36);
    for (std::size_t i = 0; i < received.size(); ++i) {
        readers.push_back(std::make_unique<RawConnection>(service.url()));
        QVERIFY(upgradeToPush(*readers.back()));
        QTcpSocket &socket = readers.back()->socket();
        QObject::connect(&socket, &QTcpSocket::readyRead,
                         [&socket, &stream = received[i]] { stream += socket.readAll(); });
        readers.back()->send(wsFrame(0x81, jwtMessage(service.createUser(domain, {"admin"}).token)));
    }
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(domain), 36);

    constexpr qint64 FirstDay = 1767225600000; // 2026-01-01 UTC
    QJsonArray dates;
    for (int i = 0; i < 10000; ++i)
        dates.append(FirstDay + i * qint64(24 * 60 * 60 * 1000));
    const QJsonObject entry{{"_from", "accounts/main"},
                            {"_to", "accounts/bank"},
                            {"value", 12.5},
                            {"currency", "TRY"},
                            {"tags", QJsonArray{"payment"}}};
    TestClient client(service.url(), service.token());
    const TestClient::Reply reply =
        client.run("record.new", {{"collection", "ledger"}, {"record", entry}, {"date", dates}});
    QVERIFY2(reply.errorCode().isEmpty(), reply.body.left(200));

    // The ledger's frame in what a reader got (an unmasked text frame with a 64-bit length): where
    // its text starts and ends, once it is whole.
    const auto ledgerFrame = [](const QByteArray &stream) -> std::pair<qsizetype, qsizetype> {
        const qsizetype at = stream.indexOf("[\"ledger\",[");
        if (at < 10 || quint8(stream.at(at - 9)) != 127)
            return {-1, -1};
        const qint64 length = qFromBigEndian<quint64>(stream.constData() + at - 8);
        if (stream.size() < at + length)
            return {-1, -1};
        return {at, at + length};
    };
    QEventLoop loop;
    QTimer check;
    QObject::connect(&check, &QTimer::timeout, [&] {
        const bool whole = std::all_of(received.begin(), received.end(), [&](const QByteArray &stream) {
            return ledgerFrame(stream).first >= 0;
        });
        const bool closed =
            std::any_of(readers.begin(), readers.end(), [](const auto &r) { return !r->isOpen(); });
        if (whole || closed)
            loop.quit();
    });
    check.start(20);
    QTimer::singleShot(30000 * kSanitizedSlowdown, &loop, &QEventLoop::quit);
    loop.exec();
    const auto [from, to] = ledgerFrame(received.front());
    const QByteArray ledger = received.front().mid(from, to - from);
    QCOMPARE(QJsonDocument::fromJson(ledger).array().at(1).toArray().size(), 10000);
    for (std::size_t i = 0; i < readers.size(); ++i) {
        QVERIFY2(readers[i]->isOpen(), qPrintable(QStringLiteral("reader %1 was closed").arg(i)));
        const auto [start, end] = ledgerFrame(received[i]);
        QVERIFY(start >= 0);
        QVERIFY(QByteArrayView(received[i]).sliced(start, end - start) == ledger);
    }
    QCOMPARE(service.service().pushHub().authenticatedCount(domain), 36);
}

void ConnectionAbuseTest::officePushSocketsOutlastCrowds_data()
{
    QTest::addColumn<QByteArray>("opening"); // what each connection of the crowd sends
    QTest::addColumn<bool>("atTheOffice");   // the crowd comes from the office's own address
    QTest::newRow("outside addresses, plain connections") << QByteArray() << false;
    QTest::newRow("outside addresses, upgrades without a token") << PushUpgrade << false;
    QTest::newRow("a device at the office's address") << QByteArray() << true;
}

void ConnectionAbuseTest::officePushSocketsOutlastCrowds()
{
    QFETCH(QByteArray, opening);
    QFETCH(bool, atTheOffice);
    constexpr int Cap = 236;
    constexpr int OfficeSockets = 10;
    TestService service([](Config &config) {
        config.maxConnections = Cap;
        config.maxPushSocketsPerLogin = OfficeSockets;
    });
    // The office (127.0.0.1) signs in its push sockets, which then go quiet between their pings.
    std::vector<std::unique_ptr<TestSocket>> office;
    for (int i = 0; i < OfficeSockets; ++i) {
        office.push_back(std::make_unique<TestSocket>(service.url()));
        QVERIFY(office.back()->authenticate(service.token()));
    }
    QTest::qWait(100);
    // 110 outside addresses holding two connections each, then coming back for a third; or one
    // device that has not signed in opening 400 at the office's address.
    std::vector<std::unique_ptr<RawConnection>> crowd;
    for (int i = 0; i < (atTheOffice ? 400 : 3 * 110); ++i) {
        const QHostAddress from = atTheOffice ? QHostAddress(QHostAddress::LocalHost)
                                              : QHostAddress(QStringLiteral("127.0.0.%1").arg(2 + i % 110));
        crowd.push_back(std::make_unique<RawConnection>(service.url(), from));
        if (!opening.isEmpty())
            crowd.back()->send(opening);
        // The service accepts as they come, before its backlog of connections fills.
        QCoreApplication::processEvents();
    }
    QTRY_VERIFY(service.service().openConnections() <= Cap);
    QTest::qWait(100);
    for (const auto &socket : office) {
        QVERIFY(socket->isOpen());
        socket->send(QStringLiteral("ping"));
        QCOMPARE(socket->next(), QStringLiteral("pong"));
    }
    QCOMPARE(service.service().pushHub().authenticatedCount(service.company().domain), OfficeSockets);
    // Another company's requests get in every time, from the office's address.
    const TestService::Company other = service.createCompany(QStringLiteral("Başka Yapı"));
    int served = 0;
    for (int i = 0; i < 10; ++i) {
        TestClient client(service.url(), other.token);
        const TestClient::Reply reply = client.run("collection.list", {{"collection", "task"}});
        served += reply.status == 200 && reply.errorCode().isEmpty() ? 1 : 0;
    }
    QCOMPARE(served, 10);
    QVERIFY(service.service().openConnections() <= Cap);
}

void ConnectionAbuseTest::connectionsHaveAShortTimeToSignIn()
{
    TestService service([](Config &config) { config.socketAuthTimeout = std::chrono::milliseconds(300); });
    // Connections waiting for a request that have not signed in: one that never sent a request,
    // one whose only request had no token.
    RawConnection silent(service.url(), Stranger);
    RawConnection tokenless(service.url(), Stranger);
    tokenless.post(R"({"action":"domain.is_user_taken","data":{"email":"kimse@example.com"}})");
    QVERIFY(tokenless.reply().startsWith("HTTP/1.1 200"));
    RawConnection signedIn(service.url());
    signedIn.post(R"({"action":"collection.list","data":{"collection":"task"}})", "application/json",
                  service.token());
    QVERIFY(signedIn.reply().startsWith("HTTP/1.1 200"));
    QVERIFY(silent.waitClosed(3000));
    QVERIFY(tokenless.waitClosed(3000));
    // One that has signed in waits for its next request as long as the idle time-out (30 s).
    QVERIFY(signedIn.isOpen());
}

void ConnectionAbuseTest::crowdingCompaniesLeaveRoomForOthers_data()
{
    QTest::addColumn<int>("crowding"); // companies that open signed-in push sockets until refused
    QTest::newRow("one company") << 1;
    QTest::newRow("three companies, one after another") << 3;
}

void ConnectionAbuseTest::crowdingCompaniesLeaveRoomForOthers()
{
    QFETCH(int, crowding);
    constexpr int Cap = 24;
    TestService service([](Config &config) {
        config.maxConnections = Cap;
        config.maxPushSocketsPerLogin = Cap; // one login of each company opens them all
        config.outbox = true;
    });
    const std::optional<RegisteredCompany> other =
        RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(other);
    std::vector<std::unique_ptr<TestSocket>> sockets;
    for (int company = 0; company < crowding; ++company) {
        const QByteArray token =
            company == 0 ? service.token()
                         : service.createCompany(QStringLiteral("Kalabalık %1").arg(company)).token;
        bool refused = false;
        for (int i = 0; i <= Cap && !refused; ++i) {
            sockets.push_back(std::make_unique<TestSocket>(service.url()));
            refused = !sockets.back()->authenticate(token);
        }
        // Refused with a code of its own, which the program reports, not a reset connection.
        QVERIFY(refused);
        QVERIFY(sockets.back()->waitClosed());
        QCOMPARE(sockets.back()->closeCode(), PushHub::CompanyFullCloseCode);
    }
    // Another company signs in, opens its push socket and is served every time.
    const QByteArray token = managerToken(service, *other);
    QVERIFY(!token.isEmpty());
    TestSocket push(service.url());
    QVERIFY(push.authenticate(token));
    int answered = 0;
    for (int i = 0; i < 10; ++i)
        answered += served(service, token) ? 1 : 0;
    QCOMPARE(answered, 10);
    push.send(QStringLiteral("ping"));
    QCOMPARE(push.next(), QStringLiteral("pong"));
    QVERIFY(service.service().openConnections() <= Cap);
}

void ConnectionAbuseTest::signInOutlastsUnsignedChurn()
{
    constexpr int Cap = 16;
    TestService service([](Config &config) {
        config.maxConnections = Cap;
        config.outbox = true;
    });
    const std::optional<RegisteredCompany> other =
        RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(other);
    // Connections that upgrade to push sockets and never sign in, a new one every 2 ms from 40
    // addresses by turns, the newcomer's among them: the cap stays full of them, and each newcomer
    // makes one give way.
    std::deque<std::unique_ptr<RawConnection>> churn;
    int opened = 0;
    QTimer churner;
    QObject::connect(&churner, &QTimer::timeout, [&] {
        churn.push_back(std::make_unique<RawConnection>(
            service.url(), QHostAddress(QStringLiteral("127.0.0.%1").arg(1 + opened++ % 40))));
        churn.back()->send(PushUpgrade);
        if (churn.size() > 4 * Cap)
            churn.pop_front();
    });
    churner.start(2);
    QTRY_VERIFY(service.service().openConnections() >= Cap);
    // The churn has gone round the cap several times before the first sign-in (quick sign-ins could
    // otherwise all end before it had).
    QTRY_VERIFY(opened > 4 * Cap);
    // Each time a fresh connection signs in and another uses its token.
    int answered = 0;
    for (int i = 0; i < 10; ++i) {
        const QByteArray token = managerToken(service, *other);
        answered += !token.isEmpty() && served(service, token) ? 1 : 0;
    }
    churner.stop();
    QCOMPARE(answered, 10);
    QVERIFY(opened > 4 * Cap);
}
