/*
 * Tests the request envelope and how replies and transport failures become results and toasts,
 * against a scripted HTTP server or a closed port. A request is a POST to /run that carries the
 * action and data as JSON and the session token in the Authorization header. Status 200 replies
 * never toast. Other statuses toast a generic error, while 502, 503, 504, a refused connection or
 * a missing answer toast the offline text. Closing a request's context object silences its
 * callbacks, even when it is closed from inside a progress callback.
 */
#include "english_tables.h"
#include "test_server.h"

#include "server/server.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryFile>
#include <QTest>

using namespace std::chrono_literals;

void TestServer::envelopeAndToken()
{
    useScriptedServer();
    // Both requests get the same reply; only what the server received is checked.
    m_scripted->setReply({200, "true"});

    const QJsonObject data{{"collection", "employees"}};
    runAndWait(QStringLiteral("collection.list"), data);
    setSessionToken(QStringLiteral("raw.token.value"));
    runAndWait(QStringLiteral("record.new"), {});

    QCOMPARE(m_scripted->requests().size(), 2);
    const RecordedRequest &before = m_scripted->requests()[0];
    QCOMPARE(before.method, "POST");
    QCOMPARE(before.path, "/run");
    QVERIFY(before.hasHeader("Authorization"));
    // Before a token is set, the header is still sent, but empty.
    QCOMPARE(before.header("Authorization"), QByteArray());
    const QJsonObject envelope = QJsonDocument::fromJson(before.body).object();
    QCOMPARE(envelope, (QJsonObject{{"action", "collection.list"}, {"data", data}}));

    const RecordedRequest &after = m_scripted->requests()[1];
    // The token goes as it is, with no scheme before it.
    QCOMPARE(after.header("Authorization"), "raw.token.value");
    // Empty data is sent as an empty object, not left out.
    QCOMPARE(QJsonDocument::fromJson(after.body).object().value("data"), QJsonValue(QJsonObject()));
}

void TestServer::replyShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("kind");      // "bool" or "text"
    QTest::addColumn<QByteArray>("parsed"); // the object parseResponse gives, empty for none

    QTest::newRow("true") << QByteArray("true") << "bool" << QByteArray();
    QTest::newRow("false") << QByteArray("false") << "bool" << QByteArray();
    // Only the exact bytes true or false read as a boolean: a leading blank, capitals or quotes
    // make the body text.
    QTest::newRow("blank before true") << QByteArray(" true") << "text" << QByteArray();
    QTest::newRow("capital TRUE") << QByteArray("TRUE") << "text" << QByteArray();
    QTest::newRow("quoted true") << QByteArray("\"true\"") << "text" << QByteArray();
    QTest::newRow("empty body") << QByteArray() << "text" << QByteArray();
    QTest::newRow("empty array") << QByteArray("[]") << "text" << QByteArray();
    // An array gives an object only when its first element is one: [] and [1] give none, while the
    // two-object array gives its first object.
    QTest::newRow("array of a number") << QByteArray("[1]") << "text" << QByteArray();
    QTest::newRow("array of two objects")
        << QByteArray(R"([{"a":1},{"b":2}])") << "text" << QByteArray(R"({"a":1})");
    QTest::newRow("object") << QByteArray(R"({"x":"y"})") << "text" << QByteArray(R"({"x":"y"})");
    QTest::newRow("number") << QByteArray("5") << "text" << QByteArray();
    QTest::newRow("not JSON") << QByteArray("{oops") << "text" << QByteArray();
}

void TestServer::replyShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, kind);
    QFETCH(QByteArray, parsed);

    useScriptedServer();
    m_scripted->setReply({200, body});
    const RunResult result = runAndWait(QStringLiteral("kv.public"));

    QVERIFY(!result.isFailure());
    // For boolean rows the value is whether the body is true; for the others the text is the body
    // decoded as UTF-8.
    if (kind == QLatin1String("bool"))
        QCOMPARE(result.boolean(), std::optional<bool>(body == "true"));
    else
        QCOMPARE(result.text(), std::optional<QString>(QString::fromUtf8(body)));
    const std::optional<QJsonObject> object = parseResponse(result);
    QCOMPARE(object.has_value(), !parsed.isEmpty());
    if (object)
        QCOMPARE(*object, QJsonDocument::fromJson(parsed).object());
    // A 200 reply never toasts, whatever its shape.
    QVERIFY(m_notifier.errors.isEmpty());
}

void TestServer::transportFailures_data()
{
    QTest::addColumn<int>("status"); // 0: nothing listens on the port
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("toast");

    const QString oops = QStringLiteral("Oops!");
    const QString unknown = QStringLiteral("Bilinmeyen bir hata oluştu");
    const QString offline = QStringLiteral("Çevrimdışı");
    const QString unreachable = QStringLiteral("Sunucuya ulaşılamıyor; bağlantı gelince tekrar deneyin");
    // Ordinary error statuses toast Oops! with the unknown-error text, whatever the body.
    QTest::newRow("error status, empty body") << 500 << QByteArray() << oops << unknown;
    QTest::newRow("error status, null") << 500 << QByteArray("null") << oops << unknown;
    // A body that is not the service's own error text is never shown.
    QTest::newRow("error status, boom") << 500 << QByteArray("boom") << oops << unknown;
    QTest::newRow("not found status with text") << 404 << QByteArray("no such endpoint") << oops << unknown;
    QTest::newRow("error status, HTML page")
        << 500 << QByteArray("<html><body>500</body></html>") << oops << unknown;
    // A gateway in front of the service finds it down, busy or slow.
    QTest::newRow("bad gateway") << 502 << QByteArray() << offline << unreachable;
    QTest::newRow("unavailable, HTML page")
        << 503 << QByteArray("<html><body>503</body></html>") << offline << unreachable;
    QTest::newRow("gateway time-out") << 504 << QByteArray("<html>504</html>") << offline << unreachable;
    QTest::newRow("refused connection") << 0 << QByteArray() << offline << unreachable;
}

void TestServer::transportFailures()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, title);
    QFETCH(QString, toast);

    if (status == 0) {
        // Listening on port 0 takes a free port, and closing it leaves nothing listening there, so
        // the connection is refused.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
        const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
        closed.close();
        QString error;
        Server::setServiceAddress(*ServiceAddress::fromUrl(url, &error));
    } else {
        useScriptedServer();
        m_scripted->setReply({status, body});
    }

    QVERIFY(runAndWait(QStringLiteral("kv.public")).isFailure());
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].title, title);
    QCOMPARE(m_notifier.errors[0].message, toast);
    // No error code, since the service itself never answered.
    QCOMPARE(m_notifier.errors[0].errorCode, QString());
}

// Refused in English: the same toast in the user's language.
void TestServer::unreachableInTheUserLanguage()
{
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost, 0));
    const QUrl url(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(url, &error));
    // The toast below is checked in English while this object lives.
    const EnglishTables english;

    QVERIFY(runAndWait(QStringLiteral("kv.public")).isFailure());
    QCOMPARE(m_notifier.errors.size(), 1);
    QCOMPARE(m_notifier.errors[0].title, "Offline");
    QCOMPARE(m_notifier.errors[0].message,
             "The server cannot be reached; try again once the connection is back");
}

void TestServer::receiveTimeout()
{
    useScriptedServer();
    // The third field keeps the answer back, and the 300 ms phase timeout ends the wait sooner
    // than the default would.
    m_scripted->setReply({200, {}, true});
    Server::setPhaseTimeout(300ms);

    QVERIFY(runAndWait(QStringLiteral("kv.public")).isFailure());
    QCOMPARE(m_notifier.errors.size(), 1);
    // An answer that never comes: the service is out of reach.
    QCOMPARE(m_notifier.errors[0].title, "Çevrimdışı");
    QCOMPARE(m_notifier.errors[0].message, "Sunucuya ulaşılamıyor; bağlantı gelince tekrar deneyin");
}

void TestServer::tokenStaysWithTheService()
{
    ScriptedHttpServer elsewhere;
    elsewhere.setReply({200, "true"});
    useScriptedServer();
    const QByteArray location = elsewhere.url().toEncoded() + "/run";
    // The 307 body is itself a JSON object, so when the redirect is not followed the run succeeds
    // with that body as its result.
    m_scripted->setReply({307, "{\"moved\":\"" + location + "\"}"});
    m_scripted->setHeader("Location", location);
    setSessionToken(QStringLiteral("raw.token.value"));

    // A redirect is not followed: the token never reaches another address.
    const RunResult result = runAndWait(QStringLiteral("kv.public"));
    QVERIFY(!result.isFailure());
    // The second server saw nothing, so neither the request nor the token left the first address.
    QVERIFY(elsewhere.requests().isEmpty());
    QVERIFY(parseResponse(result));
}

void TestServer::closedContextGetsNoCallback()
{
    useScriptedServer();
    // The answer is held and the phase timeout is 200 ms, so the request stays open long enough
    // for its context to be closed.
    m_scripted->setReply({200, {}, true});
    Server::setPhaseTimeout(200ms);

    auto context = std::make_unique<QObject>();
    bool called = false;
    const QFuture<void> done = server().getList.run(
        context.get(), [&] { called = true; }, [&](const QJsonArray &) { called = true; },
        {{"collection", "employees"}});
    // Waiting until the request has reached the server makes sure the context closes mid-request.
    QTRY_COMPARE(m_scripted->requests().size(), 1);
    context.reset();

    waitFor(done);
    QTest::qWait(400); // past the receive window: a live request would have timed out by now
    QVERIFY(!called);
    // The timeout that follows does not toast either.
    QVERIFY(m_notifier.errors.isEmpty());
}

void TestServer::closingFromProgressEndsTheUpload()
{
    useScriptedServer();
    m_scripted->setReply({200, "{}"});
    QTemporaryFile file;
    QVERIFY(file.open());
    // A four-megabyte body; the check on the context below shows that progress was reported while
    // it was sent.
    file.write(QByteArray(4 * 1024 * 1024, 'x'));
    file.close();

    auto context = std::make_unique<QObject>();
    int calls = 0;
    const QFuture<void> done = server().fsPut.run(
        context.get(), FsPut::form(file.fileName(), "/docs", "big.bin"), [&] { ++calls; },
        [&](qint64, qint64) { context.reset(); }, [&](const QJsonValue &) { ++calls; });
    waitFor(done);
    QVERIFY(!context);
    QCOMPARE(calls, 0);
    QVERIFY(m_notifier.errors.isEmpty());
}
