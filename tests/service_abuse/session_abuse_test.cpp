#include "session_abuse_test.h"

#include "outbox_reader.h"
#include "push/push_hub.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <QJsonDocument>
#include <QTest>

namespace {

const QString SubUserPassword = QStringLiteral("alt-kullanici");

QByteArray signIn(TestService &service, const QString &action, const QJsonObject &data)
{
    TestClient client(service.url());
    return client.run(action, data).object()["token"].toString().toUtf8();
}

QJsonObject managerCredentials(const RegisteredCompany &company, const QString &password)
{
    return {{"user", company.email}, {"password", password}};
}

// A sign-in from another loopback address, straight over TCP.
QString errorFrom(TestService &service, const QHostAddress &from, const QJsonObject &credentials)
{
    RawConnection connection(service.url(), from);
    connection.post(QJsonDocument(QJsonObject{{"action", "domain.login"}, {"data", credentials}})
                        .toJson(QJsonDocument::Compact));
    const QJsonObject reply = QJsonDocument::fromJson(RawConnection::bodyOf(connection.reply())).object();
    return reply.contains("token") ? QStringLiteral("ok") : reply["error"].toString().section(u'|', 0, 0);
}

} // namespace

void SessionAbuseTest::oldTokenEnds_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("password changed") << "password";
    QTest::newRow("roles changed") << "roles";
    QTest::newRow("employee made passive") << "passive";
    QTest::newRow("password reset") << "reset";
}

void SessionAbuseTest::oldTokenEnds()
{
    QFETCH(QString, change);
    TestService service([](Config &config) {
        config.outbox = true;
        config.pageSize = 1;
    });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    TestClient manager(service.url(), company->token);
    QVERIFY(
        !manager.run("record.new", recordNewData("employees", {{"_id", "employees/ali"}, {"name", "Ali"}}))
             .object()
             .contains("error"));
    const QJsonObject login =
        manager
            .run("record.new", recordNewData("login", {{"user", "ali@example.com"},
                                                       {"password", SubUserPassword},
                                                       {"user_id", "employees/ali"},
                                                       {"roles", QJsonArray{"manager"}}}))
            .object();
    QVERIFY(login.contains("_id"));
    const QJsonObject subUser{
        {"domain", company->domain}, {"user", "ali@example.com"}, {"password", SubUserPassword}};
    const bool resets = change == u"reset";
    const QByteArray oldToken = resets ? company->token : signIn(service, "domain.subuser.login", subUser);
    QVERIFY(!oldToken.isEmpty());

    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(oldToken));
    TestClient old(service.url(), oldToken);
    const QJsonObject firstPage = old.run("collection.list", {{"collection", "login"}}).object();
    QVERIFY(firstPage["hasMore"].toBool());

    if (change == u"password") {
        QVERIFY(!manager
                     .run("record.new",
                          recordNewData("login", {{"_id", login["_id"]}, {"password", "yeni-parola"}}))
                     .object()
                     .contains("error"));
    } else if (change == u"roles") {
        QVERIFY(!manager
                     .run("record.new",
                          recordNewData("login", {{"_id", login["_id"]}, {"roles", QJsonArray{"user"}}}))
                     .object()
                     .contains("error"));
    } else if (change == u"passive") {
        QVERIFY(!manager
                     .run("record.new",
                          recordNewData("employees",
                                        {{"_id", "employees/ali"}, {"name", "Ali"}, {"archived", true}}))
                     .object()
                     .contains("error"));
    } else {
        TestClient anyone(service.url());
        QCOMPARE(anyone
                     .run("domain.forgot_password",
                          {{"to", company->email},
                           {"type", "email"},
                           {"subject", "Şifre Sıfırlama"},
                           {"text_body", "Şifre sıfırlama kodunuz: %1 Bu kodu yeni "
                                         "şifrenizi belirlemek için kullanabilirsiniz."}})
                     .body,
                 QByteArray("true"));
        const QString code = OutboxReader(service.dataDir()).codeSentTo(company->email, 6);
        QCOMPARE(anyone
                     .run("domain.reset_password", {{"type", "email"},
                                                    {"code", code},
                                                    {"email", company->email},
                                                    {"new_password", "yeni-parola"}})
                     .body,
                 QByteArray("true"));
    }

    QCOMPARE(old.run("collection.list", {{"collection", "task"}}).errorCode(), "unauthorized");
    QVERIFY(socket.waitClosed());
    QCOMPARE(socket.closeCode(), PushHub::UnauthorizedCloseCode);
    TestSocket again(service.url());
    QVERIFY(!again.authenticate(oldToken));

    // A cursor opened before the change does not outlive it, even for the same user signed in again.
    const QByteArray newToken =
        resets ? signIn(service, "domain.login", managerCredentials(*company, "yeni-parola"))
               : signIn(service, "domain.subuser.login",
                        change == u"password" ? QJsonObject{{"domain", company->domain},
                                                            {"user", "ali@example.com"},
                                                            {"password", "yeni-parola"}}
                                              : subUser);
    if (change == u"passive") {
        QVERIFY(newToken.isEmpty());
        return;
    }
    QVERIFY(!newToken.isEmpty());
    TestClient renewed(service.url(), newToken);
    QCOMPARE(renewed.run("cursor.next", {{"id", firstPage["id"]}}).errorCode(), "cursor_expired");
    QVERIFY(!renewed.run("collection.list", {{"collection", "login"}}).object().contains("error"));
}

void SessionAbuseTest::failuresFromOneAddressLeaveTheOwnerIn()
{
    TestService service([](Config &config) { config.outbox = true; });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    const QHostAddress attacker(QStringLiteral("127.0.0.2"));
    const QHostAddress owner(QStringLiteral("127.0.0.3"));
    for (int i = 0; i < 5; ++i)
        QCOMPARE(errorFrom(service, attacker, managerCredentials(*company, "yanlis")), "S4");
    QCOMPARE(errorFrom(service, attacker, managerCredentials(*company, company->password)),
             "too_many_attempts");
    QCOMPARE(errorFrom(service, owner, managerCredentials(*company, company->password)), "ok");
}

void SessionAbuseTest::bothSignInActionsShareTheCounts()
{
    // Guessing across many addresses ends at the looser bound of the account, whichever
    // sign-in action names it: past it, an address that failed with either action is refused, while
    // one that did not (the owner's) still gets in.
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.accountFailures = 4;
    });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    TestClient client(service.url());
    const QJsonObject asSubUser{
        {"domain", company->domain}, {"user", company->email}, {"password", "yanlis"}};
    for (int i = 0; i < 2; ++i) {
        QCOMPARE(errorFrom(service, QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i)),
                           managerCredentials(*company, "yanlis")),
                 "S4");
        QCOMPARE(client.run("domain.subuser.login", asSubUser).errorCode(), "S4");
    }
    QCOMPARE(errorFrom(service, QHostAddress::LocalHost, managerCredentials(*company, company->password)),
             "too_many_attempts");
    QCOMPARE(errorFrom(service, QHostAddress(QStringLiteral("127.0.0.10")),
                       managerCredentials(*company, company->password)),
             "too_many_attempts");
    QCOMPARE(errorFrom(service, QHostAddress(QStringLiteral("127.0.0.20")),
                       managerCredentials(*company, company->password)),
             "ok");
}

void SessionAbuseTest::guessersElsewhereLeaveTheOwnerIn()
{
    // Many guesses from many addresses use up the account's limit; the owner's address has not
    // failed and still gets in, and a guesser's fresh address gets one guess only.
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.accountFailures = 20;
    });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    for (int i = 0; i < 20; ++i) {
        const QHostAddress guesser(QStringLiteral("127.0.1.%1").arg(1 + i % 4));
        QCOMPARE(errorFrom(service, guesser, managerCredentials(*company, "yanlis")), "S4");
    }
    const QHostAddress fresh(QStringLiteral("127.0.2.1"));
    QCOMPARE(errorFrom(service, fresh, managerCredentials(*company, "yanlis")), "S4");
    QCOMPARE(errorFrom(service, fresh, managerCredentials(*company, "yanlis")), "too_many_attempts");
    QCOMPARE(errorFrom(service, QHostAddress(QStringLiteral("127.0.0.3")),
                       managerCredentials(*company, company->password)),
             "ok");
}

void SessionAbuseTest::signedInRequestsAreRateLimited()
{
    TestService service([](Config &config) { config.userRequestsPerMinute = 5; });
    TestClient client(service.url(), service.token());
    for (int i = 0; i < 5; ++i)
        QCOMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), QString());
    QCOMPARE(client.run("collection.list", {{"collection", "task"}}).errorCode(), "too_many_requests");
    // Another user of the same company is not held back.
    const TestService::Company other = service.createCompany();
    TestClient otherClient(service.url(), other.token);
    QCOMPARE(otherClient.run("collection.list", {{"collection", "task"}}).errorCode(), QString());
}
