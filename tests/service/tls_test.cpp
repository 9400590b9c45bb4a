/*
 * Tests the service over TLS with a throwaway self-signed certificate that initTestCase makes once
 * with openssl in the temporary folder. Each test then starts a service on that certificate and
 * key. One test checks that a record made through "/run" reaches both a trusting client and the
 * push socket, and that a client without that trust gets no answer. The other fills the connection
 * cap with sockets that never handshake, then checks that a client is still served and that the
 * idle sockets are closed.
 */
#include "tls_test.h"

#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslCertificate>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>
#include <vector>

void TlsTest::initTestCase()
{
    m_cert = m_dir.filePath("cert.pem");
    m_key = m_dir.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", m_key, "-out", m_cert});
    QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0,
             "openssl (installed by scripts/deps.sh) could not make a test certificate");
    // Exactly one certificate must come back. It is kept so sockets and clients can trust it
    // explicitly, since no authority signed it.
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(m_cert);
    QCOMPARE(certificates.size(), 1);
    m_certificate = certificates.first();
}

void TlsTest::servesRunAndPushOverTls()
{
    TestService service([&](Config &c) {
        c.tlsCert = m_cert;
        c.tlsKey = m_key;
    });
    QCOMPARE(service.url().scheme(), "https");
    TestSocket socket(service.url());
    socket.trust(m_certificate);
    QVERIFY(socket.authenticate(service.token()));

    TestClient client(service.url(), service.token());
    client.trust(m_certificate);
    const auto reply =
        client.run("record.new", {{"collection", "agenda"}, {"record", QJsonObject{{"name", "Şantiye"}}}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("name").toString(), "Şantiye");
    // The push message is a JSON array whose element at index 1 must equal the object "/run"
    // answered.
    QCOMPARE(QJsonDocument::fromJson(socket.next().toUtf8()).array().at(1).toObject(), reply.object());

    // A client that does not trust the certificate gets no answer.
    QCOMPARE(
        TestClient(service.url(), service.token()).run("collection.list", {{"collection", "agenda"}}).status,
        0);
}

void TlsTest::stalledHandshakesLeaveRoomForClients()
{
    constexpr int Cap = 8;
    TestService service([&](Config &c) {
        c.tlsCert = m_cert;
        c.tlsKey = m_key;
        c.maxConnections = Cap;
        // The short idle timeout lets the final check see every stalled connection closed within
        // its five-second wait.
        c.idleTimeout = std::chrono::milliseconds(400);
    });
    // Connections that never begin their handshake: the longest idle give way to new ones.
    std::vector<std::unique_ptr<QTcpSocket>> stalled;
    // Sixteen connections against a cap of eight, yet the check below expects exactly Cap to
    // remain open.
    for (int i = 0; i < 2 * Cap; ++i) {
        stalled.push_back(std::make_unique<QTcpSocket>());
        stalled.back()->connectToHost(QHostAddress::LocalHost, quint16(service.url().port()));
        QVERIFY(stalled.back()->waitForConnected(5000));
    }
    // They are watched from before their handshake: the count reaches the cap and stays there.
    QTRY_COMPARE(service.service().openConnections(), Cap);
    // This client has no token and sits behind the stalled sockets; getting "false" back shows its
    // request was still served.
    TestClient client(service.url());
    client.trust(m_certificate);
    QCOMPARE(client.run("domain.is_user_taken", {{"email", "kimse@example.com"}}).body, QByteArray("false"));
    // Once idle long enough they are closed, and their places are free again.
    QTRY_COMPARE_WITH_TIMEOUT(service.service().openConnections(), 0, 5000);
}
