/*
 * Drives the service's "/run" endpoint through TestClient and checks what comes back. Refused
 * requests, whether malformed or badly authorized, answer with HTTP status 200 and an error code
 * in the body. Each of them is also checked to have written nothing, by listing the employees
 * collection as its legitimate owner. Other cases start their own TestService, some with one
 * Config value changed, and cover public key reads, their rate limit, bare boolean replies, the
 * body size limit, the permissions of the token secret file, and what the log records for an
 * action name.
 */
#include "envelope_test.h"

#include "accounts/token_service.h"
#include "protocol/request_context.h"
#include "test_client.h"
#include "test_service.h"

#include <QFile>
#include <QJsonDocument>
#include <QTest>

namespace {

// The URL-safe alphabet without trailing '=' padding, the form each dot-separated part of the
// tokens here takes.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Builds a token whose header names algorithm "none" and whose signature part is empty after the
// last dot, so a service that skipped signature checks would accept it.
QByteArray unsignedToken(const QString &domain, const QString &user)
{
    const QByteArray claims =
        QJsonDocument(QJsonObject{{"user", user}, {"domain", domain}, {"exp", qint64(4102444800)}})
            .toJson(QJsonDocument::Compact);
    return base64Url(R"({"alg":"none","typ":"JWT"})") + '.' + base64Url(claims) + '.';
}

// Filled by captureLog while it is installed as the Qt message handler, and cleared before each
// capture.
QStringList capturedLog;

// Keeps only the message text; the type and context are dropped, so checks see each line exactly
// as the service formatted it.
void captureLog(QtMsgType, const QMessageLogContext &, const QString &message)
{
    capturedLog << message;
}

} // namespace

// Each row pairs a raw request body with the error code expected in the reply; every row but the
// last expects bad_request, while a filter whose query is a number expects bad_query.
void EnvelopeTest::malformed_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("code");

    QTest::newRow("not json") << QByteArray("action=record.new") << "bad_request";
    QTest::newRow("array") << QByteArray(R"(["collection.list"])") << "bad_request";
    QTest::newRow("no action") << QByteArray(R"({"data":{}})") << "bad_request";
    QTest::newRow("action not text") << QByteArray(R"({"action":5,"data":{}})") << "bad_request";
    QTest::newRow("data not object") << QByteArray(R"({"action":"collection.list","data":[]})")
                                     << "bad_request";
    QTest::newRow("unknown action") << QByteArray(R"({"action":"collection.drop","data":{}})")
                                    << "bad_request";
    QTest::newRow("record not object")
        << QByteArray(R"({"action":"record.new","data":{"collection":"employees","record":"x"}})")
        << "bad_request";
    QTest::newRow("record of unknown collection")
        << QByteArray(R"({"action":"record.new","data":{"collection":"people","record":{}}})")
        << "bad_request";
    // The "_id" prefix names a collection other than the one the request gives.
    QTest::newRow("id of another collection")
        << QByteArray(
               R"({"action":"record.new","data":{"collection":"employees","record":{"_id":"projects/a"}}})")
        << "bad_request";
    // The key after the collection prefix holds further slashes and a ".." part.
    QTest::newRow("key with slash")
        << QByteArray(
               R"({"action":"record.new","data":{"collection":"employees","record":{"_id":"employees/a/../b"}}})")
        << "bad_request";
    QTest::newRow("cursor without id")
        << QByteArray(R"({"action":"cursor.next","data":{}})") << "bad_request";
    QTest::newRow("query not text")
        << QByteArray(R"({"action":"collection.filter","data":{"collection":"ledger","query":1}})")
        << "bad_query";
}

// The raw body is posted as given, so text that is not JSON reaches the service unchanged.
void EnvelopeTest::malformed()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, code);

    TestService &service = m_rows.get();
    TestClient client(service.url(), service.createCompany().token);
    const auto reply = client.post(body);
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errorCode(), code);
    QCOMPARE(client.listAll("collection.list", {{"collection", "employees"}}).size(), 0);
}

// Each kind is handled by the switch in refusedTokens; kind 0 matches no case there, so the client
// sends an empty token.
void EnvelopeTest::refusedTokens_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("none") << 0;
    QTest::newRow("garbage") << 1;
    QTest::newRow("tampered claims") << 2;
    QTest::newRow("expired") << 3;
    QTest::newRow("alg none") << 4;
    QTest::newRow("other secret") << 5;
    QTest::newRow("with scheme word") << 6;
}

void EnvelopeTest::refusedTokens()
{
    QFETCH(int, kind);

    TestService &service = m_rows.get();
    const TestService::Company company = service.createCompany();
    QByteArray token;
    switch (kind) {
    case 1:
        token = "not-a-token";
        break;
    case 2: {
        // Keeps the genuine header and signature but swaps in claims naming domain "other", so the
        // signature no longer matches the claims it covers.
        QList<QByteArray> parts = company.token.split('.');
        const QByteArray claims =
            QJsonDocument(
                QJsonObject{{"user", company.userId}, {"domain", "other"}, {"exp", qint64(4102444800)}})
                .toJson(QJsonDocument::Compact);
        token = parts[0] + '.' + base64Url(claims) + '.' + parts[2];
        break;
    }
    case 3:
        // A negative lifetime gives a correctly signed token that expired ten seconds before it
        // was issued.
        token = service.service().tokens().issue({company.domain, company.userId}, std::chrono::seconds(-10));
        break;
    case 4:
        token = unsignedToken(company.domain, company.userId);
        break;
    case 5: {
        QTemporaryDir elsewhere;
        // Issued by a TokenService over a different temporary folder, and so signed with another
        // secret than the service's.
        token = TokenService(elsewhere.path()).issue({company.domain, company.userId});
        break;
    }
    case 6:
        // The token is expected as the whole Authorization value, as TestClient sends it; a
        // leading scheme word must make it refused.
        token = "Bearer " + company.token;
        break;
    }
    TestClient client(service.url(), token);
    const auto reply =
        client.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", "x"}}}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errorCode(), QStringLiteral("unauthorized"));
    // The genuine owner's empty listing shows the refused request wrote nothing.
    TestClient owner(service.url(), company.token);
    QCOMPARE(owner.listAll("collection.list", {{"collection", "employees"}}).size(), 0);
}

// The test writes cv_versions.json into the data folder and reads it back through the public
// action with an invalid token, which must not make the public action fail; key "secrets" gives
// not_found.
void EnvelopeTest::publicActionIgnoresStaleToken()
{
    TestService service;
    QFile versions(service.dataDir() + "/cv_versions.json");
    QVERIFY(versions.open(QIODevice::WriteOnly));
    versions.write(R"({"platforms":{"windows":{"published":true,"latest_version":"2.0.0"}}})");
    versions.close();

    TestClient client(service.url(), "stale.token.here");
    const auto reply = client.run("kv.public", {{"key", "cv_versions"}});
    QCOMPARE(reply.object().value("platforms").toObject().value("windows").toObject().value("latest_version"),
             QJsonValue("2.0.0"));
    QCOMPARE(client.run("kv.public", {{"key", "secrets"}}).errorCode(), QStringLiteral("not_found"));
}

void EnvelopeTest::publicActionsAreRateLimited()
{
    // With a limit of three public requests a minute, a client without a token gets three answers,
    // and the fourth, sent at once, is refused with too_many_requests.
    TestService service([](Config &c) { c.publicRequestsPerMinute = 3; });
    TestClient client(service.url());
    for (int i = 0; i < 3; ++i)
        QVERIFY(client.run("kv.public", {{"key", "cv_versions"}}).object().contains("platforms"));
    QCOMPARE(client.run("kv.public", {{"key", "cv_versions"}}).errorCode(),
             QStringLiteral("too_many_requests"));
}

void EnvelopeTest::booleanRepliesAreBare()
{
    TestService service;
    // Registers an action that answers a JSON boolean, so the raw reply body can be checked to be
    // the bare literal true or false.
    service.service().actions().addAction("test.answer", [](RequestContext &, const QJsonObject &data) {
        return QJsonValue(data.value("yes").toBool());
    });
    TestClient client(service.url(), service.token());
    QCOMPARE(client.run("test.answer", {{"yes", true}}).body, QByteArray("true"));
    QCOMPARE(client.run("test.answer", {{"yes", false}}).body, QByteArray("false"));
}

void EnvelopeTest::oversizedBodyIsRefused()
{
    // The 400 KiB name is well over the 100 KiB body limit, so the reply is HTTP 413, nothing is
    // stored, and a fresh client still gets served.
    TestService service([](Config &c) { c.maxBodyBytes = 100 * 1024; });
    TestClient client(service.url(), service.token());
    const QJsonObject big{{"name", QString(400 * 1024, u'x')}};
    const auto reply = client.run("record.new", {{"collection", "employees"}, {"record", big}});
    QCOMPARE(reply.status, 413);
    QCOMPARE(client.listAll("collection.list", {{"collection", "employees"}}).size(), 0);
    // The service is still there for the next request.
    TestClient next(service.url(), service.token());
    QVERIFY(next.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", "a"}}}})
                .object()
                .contains("_id"));
}

void EnvelopeTest::secretStaysWithOwner()
{
    TestService service;
    // The secret file in the data folder may grant no read or write to group or others; only the
    // owner bits may be set.
    const QFile::Permissions permissions =
        QFile::permissions(service.dataDir() + "/" + TokenService::secretFileName());
    QCOMPARE(permissions & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
             QFile::Permissions());
}

// Any name outside the registered actions must be logged as "unknown", so a name holding a newline
// cannot add a forged line and escape sequences never reach the log.
void EnvelopeTest::onlyRegisteredActionNamesAreLogged_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("logged");

    QTest::newRow("registered") << "collection.list"
                                << "collection.list ok";
    QTest::newRow("unknown") << "collection.drop"
                             << "unknown bad_request";
    QTest::newRow("forged line") << "x ok 1 ms\ncorvana.service: sign_in ok"
                                 << "unknown bad_request";
    QTest::newRow("terminal escape") << "\x1b[2J\x1b[31mred"
                                     << "unknown bad_request";
}

void EnvelopeTest::onlyRegisteredActionNamesAreLogged()
{
    QFETCH(QString, action);
    QFETCH(QString, logged);

    TestService service;
    TestClient client(service.url(), service.token());
    capturedLog.clear();
    // Capture lasts only for the one request, and the previous handler is restored at once; the
    // service must log exactly one line for it.
    const QtMessageHandler previous = qInstallMessageHandler(captureLog);
    const auto reply = client.run(action, {{"collection", "task"}});
    qInstallMessageHandler(previous);

    QCOMPARE(reply.status, 200);
    QCOMPARE(capturedLog.size(), 1);
    // The line must begin with the expected words and a space, e.g. "collection.list ok ", with
    // further detail after.
    QVERIFY2(capturedLog.first().startsWith(logged + u' '), qPrintable(capturedLog.first()));
}
