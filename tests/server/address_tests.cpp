#include "test_server.h"

#include "server/service_address.h"

#include <QTest>

void TestServer::resolveAddress_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("environment");
    QTest::addColumn<QString>("runUrl"); // empty: refused
    QTest::addColumn<QString>("socketUrl");

    const QStringList none{QStringLiteral("corvana")};
    QTest::newRow("default") << none << QString() << "http://127.0.0.1:8080/run"
                             << "ws://127.0.0.1:8080/ws";
    QTest::newRow("environment") << none << "https://corvana.example.com"
                                 << "https://corvana.example.com/run"
                                 << "wss://corvana.example.com/ws";
    QTest::newRow("option wins over environment")
        << QStringList{"corvana", "--service-url", "http://localhost:9000"} << "https://corvana.example.com"
        << "http://localhost:9000/run"
        << "ws://localhost:9000/ws";
    QTest::newRow("option with equals sign")
        << QStringList{"corvana", "--service-url=https://h.example:8443/api/"} << QString()
        << "https://h.example:8443/api/run"
        << "wss://h.example:8443/api/ws";
    QTest::newRow("IPv6 loopback") << QStringList{"corvana", "--service-url", "http://[::1]:8080"}
                                   << QString() << "http://[::1]:8080/run"
                                   << "ws://[::1]:8080/ws";
    QTest::newRow("plain HTTP to another host")
        << none << "http://corvana.example.com" << QString() << QString();
    QTest::newRow("plain HTTP to a LAN address")
        << none << "http://192.168.1.5:8080" << QString() << QString();
    QTest::newRow("another scheme") << none << "ftp://127.0.0.1" << QString() << QString();
    QTest::newRow("option without a value")
        << QStringList{"corvana", "--service-url"} << QString() << QString() << QString();
    QTest::newRow("no host") << none << "https://" << QString() << QString();
    QTest::newRow("plain HTTP with a password in it")
        << none << "http://ali:gizli@corvana.example.com" << QString() << QString();
}

void TestServer::resolveAddress()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, environment);
    QFETCH(QString, runUrl);
    QFETCH(QString, socketUrl);

    QProcessEnvironment env;
    if (!environment.isEmpty())
        env.insert(QStringLiteral("CORVANA_SERVICE_URL"), environment);
    QString error;
    const std::optional<ServiceAddress> address = ServiceAddress::resolve(arguments, env, &error);
    if (runUrl.isEmpty()) {
        QVERIFY(!address);
        QVERIFY(!error.isEmpty());
        QVERIFY2(!error.contains(QLatin1String("gizli")), qPrintable(error)); // never echo a password
        return;
    }
    QVERIFY2(address, qPrintable(error));
    QCOMPARE(address->runUrl().toString(), runUrl);
    QCOMPARE(address->socketUrl().toString(), socketUrl);
}
