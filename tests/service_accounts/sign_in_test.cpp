/*
 * Checks manager and sub-user sign-in against one service shared by every test here: initTestCase
 * starts it with the outbox on, registers a company and adds one sub-user, and cleanupTestCase
 * stops it. Logins created by earlier rows stay, since the service is not restarted, so each
 * created login gets its own address. Rows name the company with the @company marker, which
 * wrongCredentials swaps for the real ID. Bad tokens are tried on an HTTP action and on the
 * socket.
 */
#include "sign_in_test.h"

#include "test_service.h"
#include "test_socket.h"
#include "accounts/token_service.h"

#include <QJsonDocument>
#include <QSet>
#include <QTest>

using namespace AccountSteps;

namespace {

// Password of every sub-user made here; the unknown-address and unknown-company rows pair it with
// the right password, so only the address or company can be at fault.
const QString SubUserPassword = QStringLiteral("alt-kullanici");

// Encodes as JWT parts are written, URL-safe base64 without padding, so a re-encoded part fits
// between the dots.
QByteArray base64Url(const QByteArray &bytes)
{
    return bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

// Roles are compared as a set, so their order in the reply does not matter.
QSet<QString> asSet(const QJsonArray &list)
{
    QSet<QString> set;
    for (const QJsonValue &value : list)
        set.insert(value.toString());
    return set;
}

} // namespace

void SignInTest::initTestCase()
{
    m_service = std::make_unique<TestService>([](Config &config) { config.outbox = true; });
    m_manager = registerCompany(*m_service, "patron@example.com", "+905551234567");
    QVERIFY(!m_manager.token.isEmpty());

    TestClient managerClient(m_service->url(), m_manager.token);
    const QJsonObject login = createLogin(
        managerClient,
        {{"user", "usta@example.com"}, {"password", SubUserPassword}, {"roles", QJsonArray{"user"}}});
    // On failure the reply is printed, showing the service's error when the sub-user cannot be
    // made.
    QVERIFY2(login.contains("_id"), qPrintable(QJsonDocument(login).toJson()));
}

void SignInTest::cleanupTestCase()
{
    m_service.reset();
}

void SignInTest::wrongCredentials_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::newRow("manager, wrong password")
        << "domain.login" << QJsonObject{{"user", "patron@example.com"}, {"password", "yanlis"}};
    QTest::newRow("manager, unknown address")
        << "domain.login" << QJsonObject{{"user", "nobody@example.com"}, {"password", "yanlis"}};
    QTest::newRow("sub-user, wrong password")
        << "domain.subuser.login"
        << QJsonObject{{"domain", "@company"}, {"user", "usta@example.com"}, {"password", "yanlis"}};
    QTest::newRow("sub-user, unknown address")
        << "domain.subuser.login"
        << QJsonObject{{"domain", "@company"}, {"user", "nobody@example.com"}, {"password", SubUserPassword}};
    QTest::newRow("sub-user, unknown company")
        << "domain.subuser.login"
        << QJsonObject{{"domain", "ZZZZZZ"}, {"user", "usta@example.com"}, {"password", SubUserPassword}};
}

void SignInTest::wrongCredentials()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    // The @company marker becomes the registered company's ID, so in those rows only the address
    // or password is wrong.
    if (data["domain"].toString() == u"@company")
        data["domain"] = m_manager.domain;
    TestClient client(m_service->url());
    // Every row, whatever was wrong, expects the same code S4, so a reply never tells an unknown
    // user or company from a wrong password.
    QCOMPARE(call(client, action, data).errorCode(), "S4");
}

void SignInTest::subUserRoles_data()
{
    QTest::addColumn<QJsonArray>("stored");
    QTest::addColumn<QStringList>("expected");
    // Every sub-user gets see_home and see_settings, even with no stored roles; each menu_access_X
    // key adds see_X, menu_write_tallet adds write_tallet, and other roles pass through unchanged.
    QTest::newRow("plain user") << QJsonArray{"user"} << QStringList{"user", "see_home", "see_settings"};
    QTest::newRow("no roles at all") << QJsonArray{} << QStringList{"see_home", "see_settings"};
    QTest::newRow("menu keys")
        << QJsonArray{"user", "menu_write_tallet", "menu_access_projects", "menu_access_accounting"}
        << QStringList{"user",         "menu_write_tallet", "menu_access_projects", "menu_access_accounting",
                       "write_tallet", "see_projects",      "see_accounting",       "see_home",
                       "see_settings"};
    QTest::newRow("every menu key") << QJsonArray{"menu_access_personnel", "menu_access_contractors",
                                                  "menu_access_agenda", "menu_access_documents"}
                                    << QStringList{"menu_access_personnel",
                                                   "menu_access_contractors",
                                                   "menu_access_agenda",
                                                   "menu_access_documents",
                                                   "see_personnel",
                                                   "see_contractors",
                                                   "see_agenda",
                                                   "see_documents",
                                                   "see_home",
                                                   "see_settings"};
    QTest::newRow("employee with self timesheets")
        << QJsonArray{"user", "employee", "self_tallet"}
        << QStringList{"user", "employee", "self_tallet", "see_home", "see_settings"};
}

void SignInTest::subUserRoles()
{
    QFETCH(QJsonArray, stored);
    QFETCH(QStringList, expected);
    TestClient managerClient(m_service->url(), m_manager.token);
    const QString email =
        QStringLiteral("%1@example.com").arg(QString::fromLatin1(QTest::currentDataTag()).replace(' ', '.'));
    const QJsonObject login =
        createLogin(managerClient, {{"user", email}, {"password", SubUserPassword}, {"roles", stored}});
    QVERIFY(login.contains("_id"));

    TestClient client(m_service->url());
    // The company ID is handed out in capitals; typed in small letters it works as well.
    const QJsonObject reply =
        call(client, "domain.subuser.login",
             {{"domain", m_manager.domain.toLower()}, {"user", email}, {"password", SubUserPassword}})
            .object();
    QCOMPARE(asSet(reply["roles"].toArray()), QSet<QString>(expected.begin(), expected.end()));
    QCOMPARE(userClaim(reply["token"].toString().toUtf8()), login["_id"].toString());
}

void SignInTest::passiveEmployeeIsRefused()
{
    TestClient managerClient(m_service->url(), m_manager.token);
    // The login created below is tied to this employee record through user_id.
    QJsonObject employee = call(managerClient, "record.new",
                                {{"collection", "employees"}, {"record", QJsonObject{{"name", "Mehmet"}}}})
                               .object();
    QVERIFY(employee.contains("_id"));
    createLogin(managerClient, {{"user", "mehmet@example.com"},
                                {"password", SubUserPassword},
                                {"user_id", employee["_id"]},
                                {"roles", QJsonArray{"user", "employee"}}});
    const QJsonObject credentials{
        {"domain", m_manager.domain}, {"user", "mehmet@example.com"}, {"password", SubUserPassword}};
    TestClient client(m_service->url());
    QVERIFY(call(client, "domain.subuser.login", credentials).object().contains("token"));

    // Storing the record again with archived set makes the employee passive; the same credentials
    // that worked just before are then refused with user_passive.
    employee["archived"] = true;
    call(managerClient, "record.new", {{"collection", "employees"}, {"record", employee}});
    QCOMPARE(call(client, "domain.subuser.login", credentials).errorCode(), "user_passive");
}

void SignInTest::badTokensAreRefused_data()
{
    QTest::addColumn<QByteArray>("token");
    const QByteArray valid = m_manager.token;
    // A JWT splits on dots into header, claims and signature.
    const QList<QByteArray> parts = valid.split('.');

    QJsonObject claims =
        QJsonDocument::fromJson(QByteArray::fromBase64(parts[1], QByteArray::Base64UrlEncoding)).object();
    // Changing the domain claim while keeping the old signature yields claims that the signature
    // no longer matches.
    claims["domain"] = "ZZZZZZ";
    const QByteArray tampered =
        parts[0] + '.' + base64Url(QJsonDocument(claims).toJson(QJsonDocument::Compact)) + '.' + parts[2];
    // A header that names no algorithm, the real claims and an empty signature.
    const QByteArray unsigned_ = base64Url(R"({"alg":"none","typ":"JWT"})") + '.' + parts[1] + '.';
    // Issued with a lifetime of minus 60 seconds, so the token is properly signed but already
    // expired.
    const QByteArray expired =
        m_service->service().tokens().issue({m_manager.domain, m_manager.userId}, std::chrono::seconds(-60));

    QTest::newRow("tampered claims") << tampered;
    QTest::newRow("expired") << expired;
    QTest::newRow("alg none") << unsigned_;
    QTest::newRow("not a token") << QByteArray("garbage");
}

void SignInTest::badTokensAreRefused()
{
    QFETCH(QByteArray, token);
    TestClient client(m_service->url(), token);
    QCOMPARE(call(client, "collection.list", {{"collection", "login"}}).errorCode(), "unauthorized");

    TestSocket socket(m_service->url());
    QVERIFY(socket.open());
    // The token goes first as a JSON array led by jwt, then a channel_list request; the service
    // must close with 4401 without sending any frame.
    socket.send(QString::fromUtf8(QJsonDocument(QJsonArray{"jwt", QString::fromUtf8(token)}).toJson()));
    socket.send(QStringLiteral("channel_list"));
    QVERIFY(socket.waitClosed());
    QVERIFY(nextFrame(socket, 0).isEmpty());
    QCOMPARE(socket.closeCode(), 4401);
}
