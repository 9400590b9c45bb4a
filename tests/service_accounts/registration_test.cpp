/*
 * Drives the account service through its HTTP actions to check company registration, the SMS code
 * that guards it, the is-user-taken check and the relay that writes outgoing messages to the
 * outbox. The service from init has the outbox on and is dropped in cleanup, so nothing registered
 * carries over between tests; two tests start their own service with other settings instead.
 * Registrations go through registerCompany and requestRegistrationCode, and what the service would
 * send is read back from its data folder with OutboxReader, which also yields the codes the
 * service chose.
 */
#include "registration_test.h"

#include "account_steps.h"
#include "outbox_reader.h"
#include "test_service.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QRegularExpression>
#include <QTest>

using namespace AccountSteps;

namespace {

// Addresses of the first manager; the isUserTaken rows and the managerAddressesAreUnique attempts
// are written against these two values.
const QString Email = QStringLiteral("ayse@example.com");
const QString Phone = QStringLiteral("+905321112233");

// Builds the body of a domain.register call; email, phone and code vary, so
// badRegistrationsCreateNothing can replace or drop one member of a body that is otherwise valid.
QJsonObject registration(const QString &email, const QString &phone, const QString &code)
{
    return {{"fullname", "Ali Veli"},
            {"phone", phone},
            {"email", email},
            {"password", "parola-1"},
            {"code", code}};
}

} // namespace

void RegistrationTest::init()
{
    // The relay answers true only with the outbox on; relayWithoutOutboxIsAnError starts a service
    // without it and gets unavailable.
    m_service = std::make_unique<TestService>([](Config &config) { config.outbox = true; });
}

void RegistrationTest::cleanup()
{
    // Without this reset, the assignment in the next init would build the new service while this
    // one still runs, because make_unique runs before the old pointer is released.
    m_service.reset();
}

void RegistrationTest::registrationCreatesTheCompany()
{
    TestClient client(m_service->url());
    // The company ID registration hands back must be six characters long, as the next check
    // requires.
    const Manager manager = registerCompany(*m_service, Email, Phone);
    QVERIFY(!manager.token.isEmpty());
    QCOMPARE(manager.domain.size(), 6);

    client.setToken(manager.token);
    // The query names the manager's own id through the @userid variable, so exactly one login
    // record must come back.
    const QJsonArray own = listAll(client, "collection.filter",
                                   {{"collection", "login"},
                                    {"query", "(r._id == @userid)"},
                                    {"vars", QJsonObject{{"userid", manager.userId}}}});
    QCOMPARE(own.size(), 1);
    QCOMPARE(own.first()["roles"].toArray(), QJsonArray{"manager"});
    QCOMPARE(own.first()["domain_id"].toString(), manager.domain);

    // Record IDs that registration must have created in each collection; other records may exist
    // too, since the check below only asks for containment.
    const QList<std::pair<QString, QStringList>> expected{
        {"settings", {"settings/company"}},
        {"accounts",
         {"accounts/main", "accounts/other_revenues", "accounts/other_expenses", "accounts/claims"}},
        {"agenda", {"agenda/employees"}},
    };
    for (const auto &[collection, ids] : expected) {
        QStringList stored;
        // The IDs of a collection are gathered once, then each expected ID is looked up among
        // them.
        for (const QJsonValue &record : listAll(client, "collection.list", {{"collection", collection}}))
            stored << record["_id"].toString();
        for (const QString &id : ids)
            QVERIFY2(stored.contains(id), qPrintable(id));
    }

    // Signing in with the address and the password registerCompany chose must give the same roles
    // and company as registration, and a token whose user claim is the registering user's id.
    const QJsonObject signIn =
        call(client, "domain.login", {{"user", Email}, {"password", manager.password}}).object();
    QCOMPARE(signIn["roles"].toArray(), QJsonArray{"manager"});
    QCOMPARE(signIn["domain"].toString(), manager.domain);
    QCOMPARE(userClaim(signIn["token"].toString().toUtf8()), manager.userId);
}

void RegistrationTest::managerAddressesAreUnique()
{
    TestClient client(m_service->url());
    registerCompany(*m_service, Email, Phone);
    // The first attempt reuses the e-mail in capitals with a new phone, the second a new e-mail
    // with the taken phone, so either address alone counts as taken and the e-mail is compared
    // without case.
    const QList<std::pair<QString, QString>> attempts{{Email.toUpper(), "+905329998877"},
                                                      {"other@example.com", Phone}};
    for (const auto &[email, phone] : attempts) {
        // Each attempt gets a fresh code for its own phone, so the refusal can only come from the
        // taken address and not from a missing or wrong code.
        const QString code = requestRegistrationCode(*m_service, client, phone);
        QCOMPARE(call(client, "domain.register", registration(email, phone, code)).errorCode(), "user_taken");
    }
}

void RegistrationTest::isUserTaken_data()
{
    // The answer is compared as raw bytes, so the service must reply with a bare true or false.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QByteArray>("answer");
    QTest::newRow("registered e-mail")
        << "domain.is_user_taken?" << QJsonObject{{"email", Email}} << QByteArray("true");
    // The padded, capitalised address still counts as taken, so the address is trimmed and
    // compared without case, and the action is accepted without its question mark.
    QTest::newRow("e-mail in other case, no question mark")
        << "domain.is_user_taken" << QJsonObject{{"email", " AYSE@example.com "}} << QByteArray("true");
    QTest::newRow("registered phone")
        << "domain.is_user_taken?" << QJsonObject{{"phone", Phone}} << QByteArray("true");
    QTest::newRow("free e-mail") << "domain.is_user_taken?" << QJsonObject{{"email", "free@example.com"}}
                                 << QByteArray("false");
    QTest::newRow("free phone") << "domain.is_user_taken?" << QJsonObject{{"phone", "+905320000000"}}
                                << QByteArray("false");
}

void RegistrationTest::isUserTaken()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    QFETCH(QByteArray, answer);
    TestClient client(m_service->url());
    // Every row registers the same company on its fresh service before asking, so the free rows
    // show that only the registered addresses count as taken.
    registerCompany(*m_service, Email, Phone);
    QCOMPARE(call(client, action, data).body, answer);
}

void RegistrationTest::registrationNeedsTheRelayedCode()
{
    TestClient client(m_service->url());
    // No code has been requested for this phone yet, so any code is answered code_expired rather
    // than wrong_code.
    QCOMPARE(call(client, "domain.register", registration(Email, Phone, "1234")).errorCode(), "code_expired");

    // Wrong codes spend no code; a new one replaces it.
    const QString code = requestRegistrationCode(*m_service, client, Phone);
    // A wrong code must differ from the real one: if the service chose 0000, 1111 is used instead.
    const QString wrong = code == u"0000" ? QStringLiteral("1111") : QStringLiteral("0000");
    // The loop stops one short of the limit; with a limit of 5 it makes attempts 1 to 4, so the
    // client is not yet locked when the right code is tried.
    const int allowed = AccountLimits().wrongCodesPerClient;
    for (int attempt = 1; attempt < allowed; ++attempt)
        QCOMPARE(call(client, "domain.register", registration(Email, Phone, wrong)).errorCode(),
                 "wrong_code");
    // Asking again replaces the code: the old one, when it differs, is answered wrong_code, and
    // only the renewed one registers.
    const QString renewed = requestRegistrationCode(*m_service, client, Phone);
    if (renewed != code)
        QCOMPARE(call(client, "domain.register", registration(Email, Phone, code)).errorCode(), "wrong_code");
    QVERIFY(call(client, "domain.register", registration(Email, Phone, renewed)).object().contains("token"));
    // After the code has been used for a registration, the same phone cannot register a second
    // company.
    QCOMPARE(call(client, "domain.register", registration("second@example.com", Phone, renewed)).errorCode(),
             "user_taken");

    // Past its wrong codes for the day an address is refused, a right code too.
    const QString other = QStringLiteral("+905320001122");
    // The wrong tries made above on this client, together with this one, reach
    // wrongCodesPerClient, so the right code that follows is answered code_locked although it
    // belongs to a new phone.
    const QString otherCode = requestRegistrationCode(*m_service, client, other);
    const QString otherWrong = otherCode == u"0000" ? QStringLiteral("1111") : QStringLiteral("0000");
    QCOMPARE(
        call(client, "domain.register", registration("other@example.com", other, otherWrong)).errorCode(),
        "wrong_code");
    QCOMPARE(call(client, "domain.register", registration("other@example.com", other, otherCode)).errorCode(),
             "code_locked");
}

void RegistrationTest::badRegistrationsCreateNothing_data()
{
    // Each row breaks one member of an otherwise valid body: a value replaces the member, while a
    // null value, as in the no-password row, makes the test remove it.
    QTest::addColumn<QString>("member");
    QTest::addColumn<QJsonValue>("value");
    QTest::newRow("blank name") << "fullname" << QJsonValue("   ");
    QTest::newRow("e-mail without domain") << "email" << QJsonValue("ayse@");
    QTest::newRow("national phone number") << "phone" << QJsonValue("05321112233");
    QTest::newRow("no password") << "password" << QJsonValue();
    QTest::newRow("code as a number") << "code" << QJsonValue(1234);
}

void RegistrationTest::badRegistrationsCreateNothing()
{
    QFETCH(QString, member);
    QFETCH(QJsonValue, value);
    TestClient client(m_service->url());
    // A real code is requested first, so the changed member is the only fault in the body.
    QJsonObject data = registration(Email, Phone, requestRegistrationCode(*m_service, client, Phone));
    if (value.isUndefined() || value.isNull())
        data.remove(member);
    else
        data.insert(member, value);
    QCOMPARE(call(client, "domain.register", data).errorCode(), "bad_request");
    // The e-mail is still free afterwards, so a refused registration leaves no user behind.
    QCOMPARE(call(client, "domain.is_user_taken?", {{"email", Email}}).body, QByteArray("false"));
}

void RegistrationTest::relayedMessages_data()
{
    QTest::addColumn<QString>("phone");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("relayed");
    // Only exactly four digits directly after RegistrationText, sent to an international number,
    // are relayed; a leading space, letters, other lengths or another text are refused.
    QTest::newRow("Turkish text and four digits") << Phone << RegistrationText + "0042" << true;
    QTest::newRow("three digits") << Phone << RegistrationText + "123" << false;
    QTest::newRow("five digits") << Phone << RegistrationText + "12345" << false;
    QTest::newRow("letters in the code") << Phone << RegistrationText + "12a4" << false;
    QTest::newRow("space before the code") << Phone << RegistrationText + " 1234" << false;
    QTest::newRow("another text") << Phone << QStringLiteral("Kampanya! Hemen arayın 1234") << false;
    QTest::newRow("national phone number") << "05321112233" << RegistrationText + "1234" << false;
}

void RegistrationTest::relayedMessages()
{
    QFETCH(QString, phone);
    QFETCH(QString, message);
    QFETCH(bool, relayed);
    TestClient client(m_service->url());
    const TestClient::Reply reply =
        call(client, "send_unsecure_sms", {{"phone", phone}, {"message", message}});
    // The outbox is read after the call, so on the fresh service it holds only what this call
    // wrote.
    const QList<QJsonObject> outbox = OutboxReader(m_service->dataDir()).messages();
    if (relayed) {
        QCOMPARE(reply.body, QByteArray("true"));
        QCOMPARE(outbox.size(), 1);
        QCOMPARE(outbox.first()["kind"].toString(), "sms");
        // chopped(4) drops the caller's digits, so for RegistrationText + 0042 the sent text is
        // RegistrationText, a space and the service's own four-digit code for this phone.
        QCOMPARE(outbox.first()["to"].toString(), phone);
        // The service's own code follows the text after a space, not the caller's digits.
        QCOMPARE(outbox.first()["text"].toString(),
                 message.chopped(4) + u' ' + OutboxReader(m_service->dataDir()).codeSentTo(phone, 4));
        QVERIFY(outbox.first()["at"].toDouble() > 0);
    } else {
        // Refused relays answer bad_request and write nothing to the outbox.
        QCOMPARE(reply.errorCode(), "bad_request");
        QVERIFY(outbox.isEmpty());
    }
}

void RegistrationTest::relayedTextsComeFromTheTables_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<bool>("sent");
    // The registration text of the test folder's own table, so relaying it shows that texts come
    // from the loaded tables.
    const QString tableText = QStringLiteral("Your new Corvana sign-up code:");
    const auto sms = [](const QString &message) {
        return QJsonObject{{"phone", Phone}, {"message", message}};
    };
    QTest::newRow("the table's text and four digits")
        << "send_unsecure_sms" << sms(tableText + "7391") << true;
    QTest::newRow("the table's text and five digits")
        << "send_unsecure_sms" << sms(tableText + "73915") << false;
    QTest::newRow("the Turkish text and four digits")
        << "send_unsecure_sms" << sms(RegistrationText + "0042") << true;
    // Close to the table's wording but not equal to it, so matching is against the exact table
    // text.
    QTest::newRow("a text of no table")
        << "send_unsecure_sms" << sms("Your Corvana registration verification code.7391") << false;

    // Builds a forgot_password request by e-mail; the caller supplies the subject and the body,
    // and the service sends only when the pair matches a table.
    const auto reset = [](const QString &subject, const QString &text) {
        return QJsonObject{{"to", Email}, {"type", "email"}, {"subject", subject}, {"text_body", text}};
    };
    const QString subject = QStringLiteral("Password reset");
    // The %1 marks where the service puts the reset code, as shippedTablesAreAccepted checks on
    // the sent text.
    const QString text = QStringLiteral("Your password reset code: %1");
    QTest::newRow("the table's reset texts") << "domain.forgot_password" << reset(subject, text) << true;
    QTest::newRow("the table's reset text by SMS")
        << "domain.forgot_password" << QJsonObject{{"phone", Phone}, {"type", "phone"}, {"sms_text", text}}
        << true;
    // The built-in Turkish texts stay accepted when a locale folder is set.
    QTest::newRow("the Turkish reset texts")
        << "domain.forgot_password"
        << reset("Şifre Sıfırlama",
                 "Şifre sıfırlama kodunuz: %1 Bu kodu yeni şifrenizi belirlemek için kullanabilirsiniz.")
        << true;
    // Only the wording differs from the table's reset text, which is enough for a refusal.
    QTest::newRow("a reset text of no table")
        << "domain.forgot_password" << reset(subject, "Your Corvana password reset code: %1") << false;
}

void RegistrationTest::relayedTextsComeFromTheTables()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    QFETCH(bool, sent);
    // The folder holds en_US.json with its own texts, de_DE.json without them and a broken fr_FR.json.
    for (const char *key : {"L435", "L637", "L638"})
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("de_DE.json.*holds no text.*%1").arg(key)));
    // ignoreMessage also requires each warning: the test fails unless loading the folder logs the
    // three missing-text warnings for de_DE.json and the one for fr_FR.json, so broken tables are
    // reported and not skipped quietly.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("fr_FR.json.*is not a JSON object"));
    // A separate service is needed because the locale folder is a setting of the service; the
    // expected warnings are registered before it starts.
    TestService service([](Config &config) {
        config.outbox = true;
        config.localeDir = QStringLiteral(CORVANA_SOURCE_DIR "/tests/service_accounts/locale");
    });
    // registerCompany writes messages of its own, so the count is taken after it and only this
    // call's message is compared.
    registerCompany(service, Email, Phone);
    const qsizetype before = OutboxReader(service.dataDir()).messages().size();
    TestClient client(service.url());
    const TestClient::Reply reply = call(client, action, data);
    if (sent)
        QCOMPARE(reply.body, QByteArray("true"));
    else
        QCOMPARE(reply.errorCode(), "bad_request");
    // A refused request must add nothing, an accepted one exactly one message.
    QCOMPARE(OutboxReader(service.dataDir()).messages().size(), before + (sent ? 1 : 0));
}

void RegistrationTest::shippedTablesAreAccepted_data()
{
    QTest::addColumn<QString>("table");
    // Each shipped .json table becomes one row, named by its file, in name order.
    const QDir folder(QStringLiteral(CORVANA_SOURCE_DIR "/assets/locale"));
    for (const QString &name : folder.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << folder.filePath(name);
    // At least six tables are required, so a moved or emptied folder fails instead of giving no
    // rows.
    QVERIFY(folder.entryList({QStringLiteral("*.json")}, QDir::Files).size() >= 6);
}

void RegistrationTest::shippedTablesAreAccepted()
{
    QFETCH(QString, table);
    QFile file(table);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QJsonObject texts = QJsonDocument::fromJson(file.readAll()).object();
    const QString registrationText = texts["L435"].toString();
    const QString subject = texts["L637"].toString();
    const QString resetText = texts["L638"].toString();
    // Each shipped table must hold the registration text and the reset subject, and its reset text
    // must contain exactly one %1 for the code.
    QVERIFY(!registrationText.isEmpty() && !subject.isEmpty() && resetText.count(QStringLiteral("%1")) == 1);

    // The service started with its built-in tables.
    registerCompany(*m_service, Email, Phone);
    TestClient client(m_service->url());
    // The service from init was given no locale folder, yet it accepts each shipped text followed
    // by four digits.
    QCOMPARE(
        call(client, "send_unsecure_sms", {{"phone", Phone}, {"message", registrationText + "0042"}}).body,
        QByteArray("true"));
    // The code stands after the text and one space, whether or not the table's text ends with one.
    QCOMPARE(OutboxReader(m_service->dataDir()).lastTo(Phone)["text"].toString(),
             registrationText.trimmed() + u' ' + OutboxReader(m_service->dataDir()).codeSentTo(Phone, 4));

    // The mail must carry the table's subject and its text with %1 replaced by a six-digit code;
    // the SMS path below does the same with sms_text.
    const QJsonObject byMail{
        {"to", Email}, {"type", "email"}, {"subject", subject}, {"text_body", resetText}};
    QCOMPARE(call(client, "domain.forgot_password", byMail).body, QByteArray("true"));
    const QJsonObject mail = OutboxReader(m_service->dataDir()).lastTo(Email);
    QCOMPARE(mail["subject"].toString(), subject);
    QCOMPARE(mail["text"].toString(),
             QString(resetText).arg(OutboxReader(m_service->dataDir()).codeSentTo(Email, 6)));

    const QJsonObject bySms{{"phone", Phone}, {"type", "phone"}, {"sms_text", resetText}};
    QCOMPARE(call(client, "domain.forgot_password", bySms).body, QByteArray("true"));
    QCOMPARE(OutboxReader(m_service->dataDir()).lastTo(Phone)["text"].toString(),
             QString(resetText).arg(OutboxReader(m_service->dataDir()).codeSentTo(Phone, 6)));
}

void RegistrationTest::relayWithoutOutboxIsAnError()
{
    // A service with default settings, so its outbox is off.
    TestService service;
    TestClient client(service.url());
    const TestClient::Reply reply =
        call(client, "send_unsecure_sms", {{"phone", Phone}, {"message", RegistrationText + "1234"}});
    QCOMPARE(reply.errorCode(), "unavailable");
}
