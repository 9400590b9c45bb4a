#include "message_abuse_test.h"

#include "accounts/account_limits.h"

#include "outbox_reader.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "test_client.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

namespace {

const QString Phone = QStringLiteral("+905321112233");
const QString ResetSubject = QStringLiteral("Şifre Sıfırlama");
const QString ResetText =
    QStringLiteral("Şifre sıfırlama kodunuz: %1 Bu kodu yeni şifrenizi belirlemek için kullanabilirsiniz.");
const QString Phishing = QStringLiteral(
    "Hesabınız askıya alındı. Açmak için %1 kodunu https://corvana-destek.example adresine girin.");

void useOutbox(Config &config)
{
    config.outbox = true;
}

// The answer to a request from a chosen loopback address: "ok" (true, or a token) or the error code.
QString answerFrom(TestService &service, const QHostAddress &from, const QString &action,
                   const QJsonObject &data)
{
    RawConnection connection(service.url(), from);
    connection.post(
        QJsonDocument(QJsonObject{{"action", action}, {"data", data}}).toJson(QJsonDocument::Compact));
    const QByteArray body = RawConnection::bodyOf(connection.reply());
    const QJsonObject reply = QJsonDocument::fromJson(body).object();
    return body == "true" || reply.contains("token") ? QStringLiteral("ok")
                                                     : reply["error"].toString().section(u'|', 0, 0);
}

QJsonObject registrationSms(const QString &phone)
{
    return {{"phone", phone}, {"message", RegisteredCompany::RegistrationText + "1234"}};
}

// The answer to a "send_unsecure_sms" from a chosen loopback address: "sent" or the error code.
QString smsFrom(TestService &service, const QHostAddress &from, const QString &phone)
{
    const QString answer =
        answerFrom(service, from, QStringLiteral("send_unsecure_sms"), registrationSms(phone));
    return answer == u"ok" ? QStringLiteral("sent") : answer;
}

} // namespace

void MessageAbuseTest::callersTextsAreRefused_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::newRow("reset e-mail with a text of the caller's")
        << "domain.forgot_password"
        << QJsonObject{
               {"to", "@manager"}, {"type", "email"}, {"subject", ResetSubject}, {"text_body", Phishing}};
    QTest::newRow("reset e-mail with a subject of the caller's")
        << "domain.forgot_password"
        << QJsonObject{{"to", "@manager"},
                       {"type", "email"},
                       {"subject", "Acil: hesabınız kapanıyor"},
                       {"text_body", ResetText}};
    QTest::newRow("reset e-mail with our text and more") << "domain.forgot_password"
                                                         << QJsonObject{{"to", "@manager"},
                                                                        {"type", "email"},
                                                                        {"subject", ResetSubject},
                                                                        {"text_body", ResetText + " "}};
    QTest::newRow("reset SMS with a text of the caller's")
        << "domain.forgot_password"
        << QJsonObject{{"phone", "@phone"}, {"type", "phone"}, {"sms_text", Phishing}};
    QTest::newRow("registration SMS with a text of the caller's")
        << "send_unsecure_sms"
        << QJsonObject{{"phone", "@phone"}, {"message", QStringLiteral("Kampanya! Hemen arayın 1234")}};
}

void MessageAbuseTest::callersTextsAreRefused()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    TestService service(useOutbox);
    const std::optional<RegisteredCompany> company =
        RegisteredCompany::create(service, "patron@example.com", Phone);
    QVERIFY(company);
    for (const QString &member : {QStringLiteral("to"), QStringLiteral("phone")}) {
        if (data[member].toString() == u"@manager")
            data[member] = company->email;
        else if (data[member].toString() == u"@phone")
            data[member] = company->phone;
    }
    const QList<QJsonObject> before = OutboxReader(service.dataDir()).messages();
    TestClient anyone(service.url());
    QCOMPARE(anyone.run(action, data).errorCode(), "bad_request");
    QCOMPARE(OutboxReader(service.dataDir()).messages(), before);

    // What the service does send is its own text, with its own code.
    QCOMPARE(anyone
                 .run("domain.forgot_password", {{"to", company->email},
                                                 {"type", "email"},
                                                 {"subject", ResetSubject},
                                                 {"text_body", ResetText}})
                 .body,
             QByteArray("true"));
    const QJsonObject sent = OutboxReader(service.dataDir()).lastTo(company->email);
    QCOMPARE(sent["subject"].toString(), ResetSubject);
    QCOMPARE(sent["text"].toString(),
             ResetText.arg(OutboxReader(service.dataDir()).codeSentTo(company->email, 6)));
}

void MessageAbuseTest::registrationCodeIsTheServices()
{
    TestService service(useOutbox);
    TestClient client(service.url());
    const auto registration = [&](const QString &code) {
        return client.run("domain.register", {{"fullname", "Ali Veli"},
                                              {"phone", Phone},
                                              {"email", "ali@example.com"},
                                              {"password", "parola-1"},
                                              {"code", code}});
    };
    // The caller's digits never reach the phone: the service sends a code of its own.
    QString chosen;
    QString sent;
    for (const QString &digits : {QStringLiteral("1234"), QStringLiteral("5678")}) {
        QCOMPARE(client
                     .run("send_unsecure_sms",
                          {{"phone", Phone}, {"message", RegisteredCompany::RegistrationText + digits}})
                     .body,
                 QByteArray("true"));
        chosen = digits;
        sent = OutboxReader(service.dataDir()).codeSentTo(Phone, 4);
        if (sent != chosen)
            break;
    }
    QCOMPARE(OutboxReader(service.dataDir()).lastTo(Phone)["text"].toString(),
             RegisteredCompany::RegistrationText + u' ' + sent);
    QVERIFY(QRegularExpression("^[0-9]{4}$").match(sent).hasMatch());
    QCOMPARE(registration(chosen).errorCode(), "wrong_code");
    QVERIFY(registration(sent).object().contains("token"));
}

void MessageAbuseTest::registrationMessagesPerPhoneFromAnyAddress()
{
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.registrationMessagesPerPhone = 3;
    });
    // Three, and beyond them one for an address new to the number (see the test below), then none.
    QStringList answers;
    for (int i = 0; i < 6; ++i)
        answers << smsFrom(service, QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i)), Phone);
    QCOMPARE(answers,
             (QStringList{"sent", "sent", "sent", "sent", "too_many_requests", "too_many_requests"}));
    // Another number is not held up by it.
    QCOMPARE(smsFrom(service, QHostAddress(QStringLiteral("127.0.0.20")), "+905329998877"), "sent");
}

void MessageAbuseTest::strangerCannotKeepTheOwnerFromRegistering()
{
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service(useOutbox);
    const AccountLimits limits;
    const QHostAddress asker(QStringLiteral("127.0.0.10"));
    const QHostAddress spender(QStringLiteral("127.0.0.11"));
    const QHostAddress guesser(QStringLiteral("127.0.0.12"));
    const QHostAddress owner(QStringLiteral("127.0.0.3"));
    const QString sms = QStringLiteral("send_unsecure_sms");
    const auto registration = [](const QString &code) {
        return QJsonObject{{"fullname", "Ali Veli"},
                           {"phone", Phone},
                           {"email", "ali@example.com"},
                           {"password", "parola-1"},
                           {"code", code}};
    };

    // As each of the number's windows opens, a stranger asks for all the codes it may from one
    // address, and for one more from a second address new to the number. The owner, who has not
    // asked for one yet, tries from an address of their own every 150 seconds: a code is sent to
    // them once the stranger's message beyond the ceiling is freshAddressResetEvery old.
    constexpr auto Every = std::chrono::seconds(150);
    std::chrono::milliseconds waited(0);
    QString answer;
    for (; waited <= std::chrono::minutes(90); waited += Every, Clock::advance(Every)) {
        if (waited % limits.registrationMessageWindow == std::chrono::milliseconds(0)) {
            for (int i = 0; i < limits.registrationMessagesPerPhone; ++i)
                QCOMPARE(answerFrom(service, asker, sms, registrationSms(Phone)), "ok");
            answerFrom(service, spender, sms, registrationSms(Phone));
        }
        answer = answerFrom(service, owner, sms, registrationSms(Phone));
        if (answer != u"too_many_requests")
            break;
    }
    QCOMPARE(answer, "ok");
    QVERIFY(waited <= limits.freshAddressResetEvery);
    const QString code = OutboxReader(service.dataDir()).codeSentTo(Phone, 4);
    QCOMPARE(answerFrom(service, asker, sms, registrationSms(Phone)), "too_many_requests");
    QCOMPARE(answerFrom(service, spender, sms, registrationSms(Phone)), "too_many_requests");

    // A third address guesses at the number's codes until it may no more (no code has letters, so
    // that none of its guesses is right). The code in the phone's newest SMS, the owner's, is
    // still accepted from the owner's address.
    QStringList guesses;
    for (int i = 0; i <= limits.codeAttempts; ++i)
        guesses << answerFrom(service, guesser, "domain.register", registration("x000"));
    QCOMPARE(guesses.count("wrong_code"), limits.codeAttempts);
    QCOMPARE(guesses.last(), "code_locked");
    QCOMPARE(answerFrom(service, owner, "domain.register", registration(code)), "ok");
}
