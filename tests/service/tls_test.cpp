#include "tls_test.h"

#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslCertificate>
#include <QTemporaryDir>
#include <QTest>

void TlsTest::servesRunAndPushOverTls()
{
    QTemporaryDir dir;
    const QString cert = dir.filePath("cert.pem");
    const QString key = dir.filePath("key.pem");
    QProcess openssl;
    openssl.start("openssl",
                  {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "1", "-subj", "/CN=127.0.0.1",
                   "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", key, "-out", cert});
    QVERIFY2(openssl.waitForFinished(30000) && openssl.exitCode() == 0,
             "openssl (installed by scripts/deps.sh) could not make a test certificate");
    const QList<QSslCertificate> certificates = QSslCertificate::fromPath(cert);
    QCOMPARE(certificates.size(), 1);

    TestService service([&](Config &c) {
        c.tlsCert = cert;
        c.tlsKey = key;
    });
    QCOMPARE(service.url().scheme(), "https");
    TestSocket socket(service.url());
    socket.trust(certificates.first());
    QVERIFY(socket.authenticate(service.token()));

    TestClient client(service.url(), service.token());
    client.trust(certificates.first());
    const auto reply =
        client.run("record.new", {{"collection", "agenda"}, {"record", QJsonObject{{"name", "Şantiye"}}}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("name").toString(), "Şantiye");
    QCOMPARE(QJsonDocument::fromJson(socket.next().toUtf8()).array().at(1).toObject(), reply.object());

    // A client that does not trust the certificate gets no answer.
    QCOMPARE(
        TestClient(service.url(), service.token()).run("collection.list", {{"collection", "agenda"}}).status,
        0);
}
