#include "session_abuse_test.h"

#include "outbox_reader.h"
#include "push/push_hub.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"
#include "utils/clock.h"

#include <algorithm>
#include <QJsonDocument>
#include <QScopeGuard>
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

// One request from each of the loopback addresses, straight over TCP, sent a few at once (the
// service, in this thread, accepts none while a connection is being made): for each "ok" for a
// token or true, else the error's code.
QStringList answersFrom(TestService &service, const QList<QHostAddress> &addresses, const QString &action,
                        const QJsonObject &data)
{
    constexpr qsizetype AtOnce = 16;
    const QByteArray request =
        QJsonDocument(QJsonObject{{"action", action}, {"data", data}}).toJson(QJsonDocument::Compact);
    QStringList answers;
    for (qsizetype first = 0; first < addresses.size(); first += AtOnce) {
        std::vector<std::unique_ptr<RawConnection>> connections;
        for (const QHostAddress &from : addresses.mid(first, AtOnce)) {
            connections.push_back(std::make_unique<RawConnection>(service.url(), from));
            connections.back()->post(request);
        }
        for (const std::unique_ptr<RawConnection> &connection : connections) {
            const QByteArray body = RawConnection::bodyOf(connection->reply());
            const QJsonObject reply = QJsonDocument::fromJson(body).object();
            answers << (reply.contains("token") || body == "true"
                            ? QStringLiteral("ok")
                            : reply["error"].toString().section(u'|', 0, 0));
        }
    }
    return answers;
}

// A request from another loopback address.
QString answerFrom(TestService &service, const QHostAddress &from, const QString &action,
                   const QJsonObject &data)
{
    return answersFrom(service, {from}, action, data).first();
}

// A sign-in from another loopback address.
QString errorFrom(TestService &service, const QHostAddress &from, const QJsonObject &credentials)
{
    return answerFrom(service, from, QStringLiteral("domain.login"), credentials);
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
    const QJsonObject employee =
        manager.run("record.new", recordNewData("employees", {{"_id", "employees/ali"}, {"name", "Ali"}}))
            .object();
    QVERIFY(!employee.contains("error"));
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
                     .run("record.new", recordNewData("login", {{"_id", login["_id"]},
                                                                {"_rev", login["_rev"]},
                                                                {"password", "yeni-parola"}}))
                     .object()
                     .contains("error"));
    } else if (change == u"roles") {
        QVERIFY(!manager
                     .run("record.new", recordNewData("login", {{"_id", login["_id"]},
                                                                {"_rev", login["_rev"]},
                                                                {"roles", QJsonArray{"user"}}}))
                     .object()
                     .contains("error"));
    } else if (change == u"passive") {
        QVERIFY(!manager
                     .run("record.new", recordNewData("employees", {{"_id", "employees/ali"},
                                                                    {"_rev", employee["_rev"]},
                                                                    {"name", "Ali"},
                                                                    {"archived", true}}))
                     .object()
                     .contains("error"));
    } else {
        TestClient anyone(service.url());
        QCOMPARE(anyone.run("domain.forgot_password", company->resetRequest()).body, QByteArray("true"));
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

void SessionAbuseTest::strangersResetsLeaveTheOwnersAlone()
{
    // A stranger who asks for reset codes and guesses at them spends its own messages and wrong
    // codes, neither the owner's messages nor the owner's newest code.
    TestService service([](Config &config) { config.outbox = true; });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    const AccountLimits limits;
    const QHostAddress owner(QStringLiteral("127.0.0.3"));
    const QHostAddress stranger(QStringLiteral("127.0.1.1"));
    const QJsonObject ask = company->resetRequest();
    const auto reset = [&](const QString &code) {
        return QJsonObject{
            {"type", "email"}, {"code", code}, {"email", company->email}, {"new_password", "yeni-parola"}};
    };
    const auto codeSent = [&] { return OutboxReader(service.dataDir()).codeSentTo(company->email, 6); };

    QCOMPARE(answerFrom(service, owner, "domain.forgot_password", ask), "ok");
    const QString code = codeSent();
    const QString wrong = code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    for (int i = 0; i < limits.wrongCodesPerClient; ++i)
        QCOMPARE(answerFrom(service, stranger, "domain.reset_password", reset(wrong)), "wrong_code");
    // Past its wrong codes the stranger's address is refused, the right code too…
    QCOMPARE(answerFrom(service, stranger, "domain.reset_password", reset(code)), "code_locked");
    QCOMPARE(answerFrom(service, owner, "domain.reset_password", reset(code)), "ok");

    // …also at a new code, asked for by anyone.
    QCOMPARE(answerFrom(service, stranger, "domain.forgot_password", ask), "ok");
    const QString replaced = codeSent();
    QCOMPARE(answerFrom(service, stranger, "domain.reset_password", reset(wrong)), "code_locked");
    // Its own reset messages run out.
    for (int i = 1; i < limits.resetMessagesPerAccount; ++i)
        QCOMPARE(answerFrom(service, stranger, "domain.forgot_password", ask), "ok");
    QCOMPARE(answerFrom(service, stranger, "domain.forgot_password", ask), "too_many_requests");

    // The owner asks for a code, and its newest one works: an earlier one, replaced, is refused
    // without counting as a guess.
    QCOMPARE(answerFrom(service, owner, "domain.forgot_password", ask), "ok");
    const QString newest = codeSent();
    for (int i = 0; i < limits.wrongCodesPerClient; ++i) {
        if (replaced != newest)
            QCOMPARE(answerFrom(service, owner, "domain.reset_password", reset(replaced)), "wrong_code");
    }
    QCOMPARE(answerFrom(service, owner, "domain.reset_password", reset(newest)), "ok");
}

void SessionAbuseTest::manyAddressesMeetTheAccountsCeilings()
{
    // A stranger who knows a manager's e-mail asks for reset codes and guesses at them from 64
    // addresses: the account's ceilings hold whatever the addresses, and its owner resets once
    // the day of wrong codes is over.
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service([](Config &config) { config.outbox = true; });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    const AccountLimits limits;
    const QJsonObject ask = company->resetRequest();
    const auto reset = [&](const QString &code) {
        return QJsonObject{
            {"type", "email"}, {"code", code}, {"email", company->email}, {"new_password", "yeni-parola"}};
    };
    const auto mailsToOwner = [&] {
        const QList<QJsonObject> all = OutboxReader(service.dataDir()).messages();
        return std::count_if(all.begin(), all.end(),
                             [&](const QJsonObject &m) { return m["to"] == company->email; });
    };
    const auto newestCode = [&] { return OutboxReader(service.dataDir()).codeSentTo(company->email, 6); };
    QList<QHostAddress> strangers;
    for (int i = 0; i < 64; ++i)
        strangers << QHostAddress(QStringLiteral("127.0.0.%1").arg(100 + i));
    const QHostAddress owner(QStringLiteral("127.0.0.3"));
    const auto guessFromAll = [&](const QString &wrong, int times) {
        QStringList answers;
        for (int guess = 0; guess < times; ++guess)
            answers << answersFrom(service, strangers, "domain.reset_password", reset(wrong));
        return answers;
    };

    // Each address asks three times at once (what it may ask for the account by itself): the
    // account's ceiling, and one more for an address new to it.
    for (int round = 0; round < 3; ++round)
        answersFrom(service, strangers, "domain.forgot_password", ask);
    QCOMPARE(mailsToOwner(), limits.accountResetMessages + 1);

    // Each address guesses five times (its share of a day): the account's codes take
    // wrongCodesPerRecipient wrong ones, then everyone's are refused however many addresses guess,
    // the owner's right code too, until the day is over. So strangers guess a six-digit reset
    // code with a chance under 1 in 10,000 a day.
    const QString code = newestCode();
    const QString wrong = code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
    const QStringList answers = guessFromAll(wrong, limits.wrongCodesPerClient);
    QCOMPARE(answers.count("wrong_code"), limits.wrongCodesPerRecipient);
    QCOMPARE(answers.count("code_locked"), answers.size() - limits.wrongCodesPerRecipient);
    QVERIFY(limits.wrongCodesPerRecipient < 100);
    QCOMPARE(answerFrom(service, owner, "domain.reset_password", reset(code)), "code_locked");

    // The next day the owner asks and resets.
    Clock::advance(limits.wrongCodeWindow);
    QCOMPARE(answerFrom(service, owner, "domain.forgot_password", ask), "ok");
    QCOMPARE(answerFrom(service, owner, "domain.reset_password", reset(newestCode())), "ok");
    QCOMPARE(
        answerFrom(service, owner, "domain.login", {{"user", company->email}, {"password", "yeni-parola"}}),
        "ok");
}
