/*
 * Exercises the forgotten-password code and the reset against a TestService whose outbox records
 * each message, so a test can read back the code it was sent. start builds the service and
 * registers one company manager, and init calls it before every case and data row. requestCode and
 * reset wrap the two domain calls by e-mail, and each case compares the error codes the service
 * answers for wrong, reused, locked, expired, replaced or rate-limited codes and for malformed
 * requests. The last case reads entries in the earlier storage format through OneTimeCode
 * directly, with no service involved.
 */
#include "password_reset_test.h"

#include "accounts/one_time_code.h"

#include "outbox_reader.h"
#include "test_service.h"

#include <QTest>

using namespace AccountSteps;

namespace {

const QString Subject = QStringLiteral("Şifre Sıfırlama");
// Holds exactly one %1, where the service puts the code: resetWithTheCode compares the delivered
// text with this template filled in, and the failure rows with no %1 or two expect bad_request.
const QString Text =
    QStringLiteral("Şifre sıfırlama kodunuz: %1 Bu kodu yeni şifrenizi belirlemek için kullanabilirsiniz.");

// Gives a code that is surely wrong: "111111" when code is "000000", else "000000", so a
// deliberate wrong attempt can never match by chance.
QString otherThan(const QString &code)
{
    return code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000");
}

} // namespace

void PasswordResetTest::start(std::chrono::milliseconds codeLifetime)
{
    // Assigning replaces any service made earlier in the same case, as expiredCodeIsRefused does
    // after init had already started one.
    m_service = std::make_unique<TestService>([codeLifetime](Config &config) {
        config.outbox = true;
        config.accounts.resetCodeLifetime = codeLifetime;
    });
    m_manager = registerCompany(*m_service, "patron@example.com", "+905551234567");
}

void PasswordResetTest::init()
{
    // A new service for each case and data row keeps codes, wrong-attempt counts and message
    // counts from carrying over between them.
    start();
}

void PasswordResetTest::cleanup()
{
    m_service.reset();
}

QString PasswordResetTest::requestCode()
{
    TestClient client(m_service->url());
    const TestClient::Reply reply =
        call(client, "domain.forgot_password",
             {{"to", m_manager.email}, {"type", "email"}, {"subject", Subject}, {"text_body", Text}});
    // An empty result tells the caller that no code was sent; every caller QVERIFYs it is
    // non-empty before using it.
    if (reply.body != "true")
        return {};
    return OutboxReader(m_service->dataDir()).codeSentTo(m_manager.email, 6);
}

TestClient::Reply PasswordResetTest::reset(const QString &code)
{
    TestClient client(m_service->url());
    return call(
        client, "domain.reset_password",
        {{"type", "email"}, {"code", code}, {"email", m_manager.email}, {"new_password", "yeni-parola"}});
}

void PasswordResetTest::resetWithTheCode_data()
{
    QTest::addColumn<QString>("type");
    QTest::newRow("by e-mail") << "email";
    QTest::newRow("by phone") << "phone";
}

void PasswordResetTest::resetWithTheCode()
{
    QFETCH(QString, type);
    const QString address = type == u"email" ? m_manager.email : m_manager.phone;
    TestClient client(m_service->url());
    // The phone row sends the code to the manager's phone with sms_text and no subject; the e-mail
    // row uses to, subject and text_body.
    const QJsonObject request =
        type == u"email"
            ? QJsonObject{{"to", address}, {"type", type}, {"subject", Subject}, {"text_body", Text}}
            : QJsonObject{{"phone", address}, {"type", type}, {"sms_text", Text}};
    QCOMPARE(call(client, "domain.forgot_password", request).body, QByteArray("true"));

    const QJsonObject message = OutboxReader(m_service->dataDir()).lastTo(address);
    // The outbox entry must be of the matching kind, carry a subject only for e-mail, and hold
    // Text with the sent code in place of %1.
    QCOMPARE(message["kind"].toString(), type == u"email" ? "email" : "sms");
    QCOMPARE(message.contains("subject"), type == u"email");
    const QString code = OutboxReader(m_service->dataDir()).codeSentTo(address, 6);
    QCOMPARE(message["text"].toString(), QString(Text).arg(code));

    // The address goes under a member named after the channel, "email" or "phone".
    const auto reset = [&](const QString &typed) {
        return call(client, "domain.reset_password",
                    {{"type", type}, {"code", typed}, {type, address}, {"new_password", "yeni-parola"}});
    };
    // One wrong code comes first: it is refused but does not spend the right code, which still
    // resets the password next.
    QCOMPARE(reset(otherThan(code)).errorCode(), "wrong_code");
    QCOMPARE(reset(code).body, QByteArray("true"));

    // After the reset the old password fails with S4 and the new one signs in with a token.
    QCOMPARE(call(client, "domain.login", {{"user", m_manager.email}, {"password", m_manager.password}})
                 .errorCode(),
             "S4");
    QVERIFY(call(client, "domain.login", {{"user", m_manager.email}, {"password", "yeni-parola"}})
                .object()
                .contains("token"));
}

void PasswordResetTest::spentCodesAreRefused_data()
{
    QTest::addColumn<int>("wrongAttempts");
    QTest::addColumn<bool>("usedOnce");
    QTest::addColumn<QString>("error");
    // Reused: a code accepted once answers code_expired the second time. Five wrong attempts: the
    // right code then answers code_locked.
    QTest::newRow("reused") << 0 << true << "code_expired";
    QTest::newRow("five wrong attempts") << 5 << false << "code_locked";
}

void PasswordResetTest::spentCodesAreRefused()
{
    QFETCH(int, wrongAttempts);
    QFETCH(bool, usedOnce);
    QFETCH(QString, error);
    const QString code = requestCode();
    QVERIFY(!code.isEmpty());
    TestClient client(m_service->url());
    const auto reset = [&](const QString &typed) {
        return call(client, "domain.reset_password",
                    {{"type", "email"},
                     {"code", typed},
                     {"email", m_manager.email},
                     {"new_password", "yeni-parola"}});
    };
    for (int i = 0; i < wrongAttempts; ++i)
        QCOMPARE(reset(otherThan(code)).errorCode(), "wrong_code");
    if (usedOnce)
        QCOMPARE(reset(code).body, QByteArray("true"));
    QCOMPARE(reset(code).errorCode(), error);
}

void PasswordResetTest::expiredCodeIsRefused()
{
    // Replaces the service init made with one whose codes live 300 ms; waiting 400 ms passes that
    // expiry with a margin.
    start(std::chrono::milliseconds(300));
    const QString code = requestCode();
    QVERIFY(!code.isEmpty());
    QTest::qWait(400);
    TestClient client(m_service->url());
    QCOMPARE(
        call(client, "domain.reset_password",
             {{"type", "email"}, {"code", code}, {"email", m_manager.email}, {"new_password", "yeni-parola"}})
            .errorCode(),
        "code_expired");
    // The refused reset left the password unchanged, so the old one still signs in.
    QVERIFY(call(client, "domain.login", {{"user", m_manager.email}, {"password", m_manager.password}})
                .object()
                .contains("token"));
}

void PasswordResetTest::failuresAreErrorObjects_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("error");
    QTest::newRow("code for an unknown address") << "domain.forgot_password"
                                                 << QJsonObject{{"to", "nobody@example.com"},
                                                                {"type", "email"},
                                                                {"subject", Subject},
                                                                {"text_body", Text}}
                                                 << "user_not_found";
    QTest::newRow("code for an unknown phone")
        << "domain.forgot_password"
        << QJsonObject{{"phone", "+905000000000"}, {"type", "phone"}, {"sms_text", Text}} << "user_not_found";
    // Text must hold exactly one %1: none, two, or one followed by 2000 more characters all answer
    // bad_request.
    QTest::newRow("text without a place for the code") << "domain.forgot_password"
                                                       << QJsonObject{{"to", "@manager"},
                                                                      {"type", "email"},
                                                                      {"subject", Subject},
                                                                      {"text_body", "Kodunuz geldi"}}
                                                       << "bad_request";
    QTest::newRow("text with two places")
        << "domain.forgot_password"
        << QJsonObject{{"to", "@manager"}, {"type", "email"}, {"subject", Subject}, {"text_body", "%1 ve %1"}}
        << "bad_request";
    QTest::newRow("overlong text") << "domain.forgot_password"
                                   << QJsonObject{{"to", "@manager"},
                                                  {"type", "email"},
                                                  {"subject", Subject},
                                                  {"text_body", "%1" + QString(2000, 'x')}}
                                   << "bad_request";
    QTest::newRow("unknown channel") << "domain.forgot_password"
                                     << QJsonObject{{"to", "@manager"}, {"type", "fax"}, {"text_body", Text}}
                                     << "bad_request";
    QTest::newRow("reset for an unknown address") << "domain.reset_password"
                                                  << QJsonObject{{"type", "email"},
                                                                 {"code", "123456"},
                                                                 {"email", "nobody@example.com"},
                                                                 {"new_password", "x"}}
                                                  << "user_not_found";
    // Resetting when no code was ever sent answers code_expired, not wrong_code.
    QTest::newRow("reset without a code having been sent")
        << "domain.reset_password"
        << QJsonObject{{"type", "email"}, {"code", "123456"}, {"email", "@manager"}, {"new_password", "x"}}
        << "code_expired";
}

void PasswordResetTest::failuresAreErrorObjects()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    QFETCH(QString, error);
    // A row that writes "@manager" in "to" or "email" gets the manager's address put there before
    // the call.
    for (const QString &member : {QStringLiteral("to"), QStringLiteral("email")}) {
        if (data[member].toString() == u"@manager")
            data[member] = m_manager.email;
    }
    TestClient client(m_service->url());
    const TestClient::Reply reply = call(client, action, data);
    // Every failure must come back as a JSON object carrying an error code, and none may have put
    // a message in the manager's outbox.
    QVERIFY(reply.json().isObject());
    QCOMPARE(reply.errorCode(), error);
    QVERIFY(OutboxReader(m_service->dataDir()).lastTo(m_manager.email).isEmpty());
}

void PasswordResetTest::messagesAreCountedPerAccount_data()
{
    QTest::addColumn<QStringList>("spellings");
    // Three messages per account and window; the fourth is refused however the address is written.
    QTest::newRow("as registered") << QStringList{"patron@example.com", "patron@example.com",
                                                  "patron@example.com", "patron@example.com"};
    QTest::newRow("letter case varies") << QStringList{"patron@example.com", "Patron@Example.com",
                                                       "PATRON@EXAMPLE.COM", "pAtRoN@example.COM"};
    QTest::newRow("spaces around") << QStringList{" patron@example.com", "patron@example.com ",
                                                  " Patron@example.com ", "\tpatron@example.com"};
}

void PasswordResetTest::messagesAreCountedPerAccount()
{
    QFETCH(QStringList, spellings);
    TestClient client(m_service->url());
    QStringList answers;
    for (const QString &to : spellings) {
        const TestClient::Reply reply =
            call(client, "domain.forgot_password",
                 {{"to", to}, {"type", "email"}, {"subject", Subject}, {"text_body", Text}});
        // Each reply is recorded as "sent" or as its error code, so the whole sequence is compared
        // at once.
        answers << (reply.body == "true" ? QStringLiteral("sent") : reply.errorCode());
    }
    // All four spellings count against one account, so the test requires the service to ignore
    // letter case and surrounding spaces: three are sent and the fourth is too_many_requests.
    QCOMPARE(answers, (QStringList{"sent", "sent", "sent", "too_many_requests"}));
}

void PasswordResetTest::newestCodeIsTheOneToType_data()
{
    // The newest code lets its owner in whatever was typed before, at it or at an earlier one,
    // until the address has given five wrong codes. An earlier code, replaced, is refused without
    // counting as a wrong one.
    QTest::addColumn<int>("wrongBefore");
    QTest::addColumn<int>("wrongAfter");
    QTest::addColumn<QString>("answer"); // to the new code
    QTest::newRow("none wrong") << 0 << 0 << "true";
    QTest::newRow("four wrong, then the new code") << 4 << 0 << "true";
    QTest::newRow("two wrong, two more") << 2 << 2 << "true";
    // Three wrong attempts at the first code and two at the second make five for the address,
    // which locks even the newest code; 4+0 and 2+2 stay below five.
    QTest::newRow("five wrong") << 3 << 2 << "code_locked";
}

void PasswordResetTest::newestCodeIsTheOneToType()
{
    QFETCH(int, wrongBefore);
    QFETCH(int, wrongAfter);
    QFETCH(QString, answer);
    const QString first = requestCode();
    QVERIFY(!first.isEmpty());
    for (int i = 0; i < wrongBefore; ++i)
        QCOMPARE(reset(otherThan(first)).errorCode(), "wrong_code");
    const QString second = requestCode();
    QVERIFY(!second.isEmpty());
    for (int i = 0; i < wrongAfter; ++i)
        QCOMPARE(reset(otherThan(second)).errorCode(), "wrong_code");
    // Two requests may by chance yield the same code, and then typing the first would be the right
    // code, so the loop is skipped.
    if (first != second) {
        // Ten tries of the replaced code, more than the five that lock the address, must still
        // leave the newest code accepted when the row expects "true", which shows that replaced
        // codes are not counted as wrong.
        for (int i = 0; i < 10; ++i)
            QCOMPARE(reset(first).errorCode(), answer == u"true" ? "wrong_code" : "code_locked");
    }
    const TestClient::Reply reply = reset(second);
    QCOMPARE(reply.body == "true" ? QStringLiteral("true") : reply.errorCode(), answer);
}

void PasswordResetTest::entriesOfTheEarlierReleaseAreRead()
{
    // The earlier release kept a recipient's codes by the address that asked for each; the one
    // that runs out last is the newest.
    const qint64 now = 1'000'000;
    QJsonObject made;
    OneTimeCode::add(made, "111111", now + 500, now, "sms");
    OneTimeCode::add(made, "222222", now + 900, now, "sms");
    OneTimeCode::add(made, "333333", now + 700, now, "sms");
    const QJsonArray codes = made["codes"].toArray();
    // The three codes made through OneTimeCode::add, expiring at now+500, now+900 and now+700, are
    // regrouped under per-address keys as the earlier format kept them, with the keys in no expiry
    // order.
    QJsonObject earlier{
        {"codes", QJsonObject{{"127.0.0.9", codes[1]}, {"127.0.0.1", codes[0]}, {"::1", codes[2]}}}};

    QJsonObject entry = earlier;
    // now+900 belongs to 222222, so that code is the current one; 111111 and 333333 answer
    // Replaced rather than Wrong.
    QCOMPARE(OneTimeCode::newestExpiry(entry, now, "sms"), now + 900);
    QCOMPARE(OneTimeCode::check(entry, "111111", now), OneTimeCode::Check::Replaced);
    QCOMPARE(OneTimeCode::check(entry, "333333", now), OneTimeCode::Check::Replaced);
    QCOMPARE(OneTimeCode::check(entry, "444444", now), OneTimeCode::Check::Wrong);
    // At exactly its expiry the code is already Expired, and that refusal does not spend it: it is
    // Accepted at now, and a second try then answers Expired, as a reused code does.
    QCOMPARE(OneTimeCode::check(entry, "222222", now + 900), OneTimeCode::Check::Expired);
    QCOMPARE(OneTimeCode::check(entry, "222222", now), OneTimeCode::Check::Accepted);
    QCOMPARE(OneTimeCode::check(entry, "222222", now), OneTimeCode::Check::Expired);
}
