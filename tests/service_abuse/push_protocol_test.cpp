#include "push_protocol_test.h"

#include "accounts/token_service.h"
#include "push/push_hub.h"
#include "raw_connection.h"
#include "test_client.h"
#include "test_service.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QtEndian>
#include <QTest>

namespace {

// The close code of the close frame that begins bytes (a server frame, unmasked), or -1.
int closeCodeOf(const QByteArray &bytes)
{
    if (bytes.size() < 4 || quint8(bytes[0]) != 0x88)
        return -1;
    return qFromBigEndian<quint16>(bytes.constData() + 2);
}

// A whole unmasked text frame, as the service sends it.
QByteArray serverText(const QByteArray &text)
{
    return char(0x81) + QByteArray(1, char(text.size())) + text;
}

} // namespace

void PushProtocolTest::handshakes_data()
{
    const QByteArray upgrade = "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n";
    const QByteArray key = "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n";
    const QByteArray version = "Sec-WebSocket-Version: 13\r\n";
    QTest::addColumn<QByteArray>("request");
    QTest::addColumn<QByteArray>("status");
    QTest::newRow("valid, with a query")
        << "GET /ws?x=1 HTTP/1.1\r\n" + upgrade + key + version << QByteArray("101");
    QTest::newRow("no key") << "GET /ws HTTP/1.1\r\n" + upgrade + version << QByteArray("400");
    QTest::newRow("short key") << "GET /ws HTTP/1.1\r\n" + upgrade + "Sec-WebSocket-Key: YWJj\r\n" + version
                               << QByteArray("400");
    QTest::newRow("old version") << "GET /ws HTTP/1.1\r\n" + upgrade + key + "Sec-WebSocket-Version: 8\r\n"
                                 << QByteArray("400");
    QTest::newRow("no upgrade") << "GET /ws HTTP/1.1\r\n" + key + version << QByteArray("400");
    QTest::newRow("other path") << "GET /wss HTTP/1.1\r\n" + upgrade + key + version << QByteArray("404");
}

void PushProtocolTest::handshakes()
{
    QFETCH(QByteArray, request);
    QFETCH(QByteArray, status);
    TestService service;
    RawConnection connection(service.url());
    connection.send(request + "Host: 127.0.0.1\r\n\r\n");
    const QByteArray reply = connection.reply();
    QVERIFY2(reply.startsWith("HTTP/1.1 " + status), reply.constData());
    if (status == "101")
        QVERIFY(reply.contains("Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n"));
    else
        QVERIFY(connection.waitClosed(5000));
}

void PushProtocolTest::brokenFramesClose_data()
{
    QTest::addColumn<QByteArray>("frames");
    QTest::addColumn<int>("code");
    QTest::newRow("unmasked") << wsFrame(0x81, "ping", false) << 1002;
    QTest::newRow("reserved bit") << wsFrame(0xC1, "ping") << 1002;
    QTest::newRow("unknown opcode") << wsFrame(0x83, "ping") << 1002;
    QTest::newRow("continuation first") << wsFrame(0x80, "ping") << 1002;
    QTest::newRow("text inside a message") << wsFrame(0x01, "pi") + wsFrame(0x81, "ng") << 1002;
    QTest::newRow("fragmented ping") << wsFrame(0x09, "x") << 1002;
    QTest::newRow("long ping") << wsFrame(0x89, QByteArray(126, 'x')) << 1002;
    QTest::newRow("not UTF-8") << wsFrame(0x81, "\xff\xfe") << 1007;
    QTest::newRow("too big in fragments")
        << wsFrame(0x01, QByteArray(800, 'x')) + wsFrame(0x80, QByteArray(800, 'x')) << 1009;
    // Codes no peer may send ("no status" is only ever reported locally) and a half code.
    QTest::newRow("close with 1005") << wsFrame(0x88, QByteArray("\x03\xed", 2)) << 1002;
    QTest::newRow("close with 999") << wsFrame(0x88, QByteArray("\x03\xe7", 2)) << 1002;
    QTest::newRow("close of one byte") << wsFrame(0x88, QByteArray("\x03", 1)) << 1002;
}

void PushProtocolTest::brokenFramesClose()
{
    QFETCH(QByteArray, frames);
    QFETCH(int, code);
    TestService service([](Config &config) { config.maxFrameBytes = 1024; });
    RawConnection connection(service.url());
    QVERIFY(upgradeToPush(connection));
    connection.send(frames);
    // Closed at once, having answered nothing but the close.
    const QByteArray received = connection.receivedUntilClosed();
    QCOMPARE(closeCodeOf(received), code);
    QVERIFY(!connection.isOpen());
}

void PushProtocolTest::fragmentsAndPings()
{
    TestService service;
    RawConnection connection(service.url());
    QVERIFY(upgradeToPush(connection));
    const QByteArray hello = jwtMessage(service.token());
    // A ping between the fragments of the first message is answered at once with its payload.
    connection.send(wsFrame(0x01, hello.left(10)) + wsFrame(0x89, "hi") + wsFrame(0x80, hello.mid(10)));
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 1);
    connection.send(wsFrame(0x81, "ping"));
    QByteArray received;
    QTRY_VERIFY((received += connection.socket().readAll()).endsWith(serverText("pong")));
    QVERIFY(received.startsWith("\x8a\x02hi"));
    // A close is echoed with its code, and the connection ends.
    connection.send(wsFrame(0x88, QByteArray("\x03\xe8", 2)));
    QCOMPARE(closeCodeOf(connection.receivedUntilClosed()), 1000);
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 0);
}

void PushProtocolTest::closeToPeerThatTakesNothingEnds()
{
    using namespace std::chrono_literals;
    TestService service([](Config &config) { config.idleTimeout = 300ms; });
    const TestService::Company &company = service.company();
    RawConnection stuck(service.url());
    QVERIFY(upgradeToPush(stuck));
    // Takes in next to nothing from now on (the system would otherwise buffer many megabytes).
    stuck.socket().setReadBufferSize(1024);
    stuck.socket().setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, 4096);
    stuck.send(wsFrame(0x81, jwtMessage(company.token)));
    QTRY_COMPARE(service.service().pushHub().authenticatedCount(company.domain), 1);

    // Pushes far beyond what the buffers between the two ends hold, yet within the backlog allowed.
    {
        TestClient client(service.url(), service.token());
        const QString filler(800 * 1024, u'x');
        for (int i = 0; i < 10; ++i)
            QVERIFY(
                client.run("record.new", {{"collection", "task"}, {"record", QJsonObject{{"note", filler}}}})
                    .errorCode()
                    .isEmpty());
    }
    QCOMPARE(service.service().pushHub().authenticatedCount(company.domain), 1);
    // Refused once its session has ended, it cannot take the close: its connection ends all the same.
    service.service().pushHub().closeSessions({company.domain, company.userId});
    QTRY_VERIFY_WITH_TIMEOUT(service.service().pushHub().authenticatedCount(company.domain) == 0 &&
                                 service.service().openConnections() == 0,
                             10000);
}
