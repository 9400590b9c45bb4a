#include "message_abuse_test.h"

#include "accounts/account_limits.h"

#include "outbox_reader.h"
#include "random_run.h"
#include "raw_connection.h"
#include "registered_company.h"
#include "test_client.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QJsonDocument>
#include <QRandomGenerator>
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
QString messageAnswerFrom(TestService &service, const QHostAddress &from, const QString &action,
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
        messageAnswerFrom(service, from, QStringLiteral("send_unsecure_sms"), registrationSms(phone));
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
    // Other new addresses are told that the newest code is on its way; those that were sent one
    // are refused.
    const auto messagesToPhone = [&] {
        const QList<QJsonObject> all = OutboxReader(service.dataDir()).messages();
        return std::count_if(all.begin(), all.end(), [](const QJsonObject &m) { return m["to"] == Phone; });
    };
    QStringList answers;
    for (int i = 0; i < 6; ++i)
        answers << smsFrom(service, QHostAddress(QStringLiteral("127.0.0.%1").arg(10 + i)), Phone);
    QCOMPARE(answers, QStringList(6, QStringLiteral("sent")));
    QCOMPARE(messagesToPhone(), 4);
    QCOMPARE(smsFrom(service, QHostAddress(QStringLiteral("127.0.0.10")), Phone), "too_many_requests");
    QCOMPARE(messagesToPhone(), 4);
    // Another number is not held up by it.
    QCOMPARE(smsFrom(service, QHostAddress(QStringLiteral("127.0.0.20")), "+905329998877"), "sent");
}

void MessageAbuseTest::oneAddressAsksForManyNumbersAtOnce()
{
    // Forty registration SMS to forty numbers, all at once from one address: its share is spent by
    // the messages sent, and no more go out than it allows, however the requests meet.
    TestService service(useOutbox);
    std::vector<std::unique_ptr<RawConnection>> connections;
    for (int i = 0; i < 40; ++i) {
        connections.push_back(std::make_unique<RawConnection>(service.url()));
        connections.back()->post(
            QJsonDocument(QJsonObject{{"action", "send_unsecure_sms"},
                                      {"data", registrationSms(
                                                   QStringLiteral("+9053211%1").arg(i, 5, 10, QChar(u'0')))}})
                .toJson(QJsonDocument::Compact));
    }
    QStringList answers;
    for (const std::unique_ptr<RawConnection> &connection : connections) {
        const QByteArray body = RawConnection::bodyOf(connection->reply());
        answers << (body == "true" ? QStringLiteral("sent")
                                   : QJsonDocument::fromJson(body)["error"].toString().section(u'|', 0, 0));
    }
    const int share = AccountLimits().messagesPerClient;
    QCOMPARE(answers.count("sent"), share);
    QCOMPARE(answers.count("too_many_requests"), 40 - share);
    QCOMPARE(OutboxReader(service.dataDir()).messages().size(), share);
}

void MessageAbuseTest::poolOfAddressesCannotKeepTheOwnerOut_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<int>("ownerStart"); // in steps of 150 s after the first hour of the attack
    for (const bool reset : {false, true}) {
        for (int start = 0; start < 6; ++start)
            QTest::addRow("%s, owner from %d s", reset ? "reset" : "registration", 3600 + 150 * start)
                << reset << start;
    }
}

void MessageAbuseTest::poolOfAddressesCannotKeepTheOwnerOut()
{
    // A stranger with a fixed pool of addresses, the service's clock moving 150 s a step: two
    // addresses take the recipient's own share of messages, one more each 15-minute slot beyond it
    // (five in turn, each new again after an hour), and three more give five wrong codes at each
    // message in turn. Every code reaches the owner's phone or mailbox; the owner, from an address
    // of their own, asks for a code every 150 s and types the newest one once told it is sent.
    QFETCH(bool, reset);
    QFETCH(int, ownerStart);
    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service(useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    const QString recipient = reset ? company->email : Phone;
    const int digits = reset ? 6 : 4;
    const auto ask = [&](const QHostAddress &from) {
        return reset ? messageAnswerFrom(service, from, QStringLiteral("domain.forgot_password"),
                                         company->resetRequest())
                     : messageAnswerFrom(service, from, QStringLiteral("send_unsecure_sms"),
                                         registrationSms(Phone));
    };
    const auto type = [&](const QHostAddress &from, const QString &code) {
        if (reset)
            return messageAnswerFrom(service, from, QStringLiteral("domain.reset_password"),
                                     {{"type", "email"},
                                      {"code", code},
                                      {"email", company->email},
                                      {"new_password", "yeni-parola"}});
        return messageAnswerFrom(service, from, QStringLiteral("domain.register"),
                                 {{"fullname", "Ali Veli"},
                                  {"phone", Phone},
                                  {"email", "ali@example.com"},
                                  {"password", "parola-1"},
                                  {"code", code}});
    };
    const auto messagesSent = [&] {
        const QList<QJsonObject> all = OutboxReader(service.dataDir()).messages();
        return std::count_if(all.begin(), all.end(),
                             [&](const QJsonObject &m) { return m["to"] == recipient; });
    };
    const auto address = [](int n) { return QHostAddress(QStringLiteral("127.0.1.%1").arg(n)); };
    const QList<QHostAddress> takers{address(1), address(2)};
    const QHostAddress owner(QStringLiteral("127.0.0.3"));
    constexpr int StepsPerSlot = 6; // 15 minutes
    const QString wrong = QStringLiteral("x").leftJustified(digits, u'0');

    qsizetype seen = messagesSent();
    int guesser = 0;
    int ownerSteps = -1;
    QStringList ownerAnswers;
    for (int step = 0; step < 4 * StepsPerSlot + ownerStart + 8 && ownerSteps < 0; ++step) {
        for (const QHostAddress &taker : takers) {
            for (int i = 0; i < 5 && ask(taker) == u"ok"; ++i) {
            }
        }
        ask(address(10 + step / StepsPerSlot % 5));
        if (messagesSent() > seen) {
            seen = messagesSent();
            for (int i = 0; i < 5; ++i)
                QCOMPARE(type(address(20 + guesser % 3), wrong), guesser < 3 ? "wrong_code" : "code_locked");
            ++guesser;
        }
        if (step >= 4 * StepsPerSlot + ownerStart) {
            QString answer = ask(owner);
            if (answer == u"ok")
                answer = type(owner, OutboxReader(service.dataDir()).codeSentTo(recipient, digits));
            ownerAnswers << answer;
            if (answer == u"ok")
                ownerSteps = step - 4 * StepsPerSlot - ownerStart;
        }
        Clock::advance(std::chrono::seconds(150));
    }
    qInfo() << "the owner's answers:" << ownerAnswers;
    QVERIFY(ownerSteps >= 0);
    QVERIFY(ownerSteps * 150 <= 15 * 60);
}

void MessageAbuseTest::codesKeepTheirRulesAtRandom()
{
    // Strangers from a pool of addresses ask for registration and reset codes and guess at them at
    // random, the clock jumping now and then; owners, each from an address of their own, ask
    // every 150 s and type the newest code, now and then first a typo or a code it replaced.
    // After every step: no stranger's code is accepted, no address nor recipient gets more wrong
    // codes checked than its share of a window, an asker told "sent" has a young code on its way,
    // messages stay under their ceilings, and every owner is in within 15 minutes.
    const RandomRun run(400);
    QRandomGenerator random(run.seed);

    Clock::setNow(Clock::now());
    const auto restoreClock = qScopeGuard([] { Clock::reset(); });
    TestService service(useOutbox);
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    const AccountLimits limits;
    using std::chrono::milliseconds;

    // A recipient: the company's reset mailbox, or a phone number not registered yet.
    struct Recipient
    {
        bool reset;
        QString to;
        int digits() const { return reset ? 6 : 4; }
    };
    int phones = 0;
    const auto newPhone = [&] {
        return Recipient{false, QStringLiteral("+9053200%1").arg(++phones, 5, 10, QChar(u'0'))};
    };
    Recipient phone = newPhone();
    const Recipient mailbox{true, company->email};
    const auto ask = [&](const QHostAddress &from, const Recipient &r) {
        return r.reset ? messageAnswerFrom(service, from, QStringLiteral("domain.forgot_password"),
                                           company->resetRequest())
                       : messageAnswerFrom(service, from, QStringLiteral("send_unsecure_sms"),
                                           registrationSms(r.to));
    };
    const auto type = [&](const QHostAddress &from, const Recipient &r, const QString &code) {
        if (r.reset)
            return messageAnswerFrom(
                service, from, QStringLiteral("domain.reset_password"),
                {{"type", "email"}, {"code", code}, {"email", r.to}, {"new_password", "yeni-parola"}});
        return messageAnswerFrom(service, from, QStringLiteral("domain.register"),
                                 {{"fullname", "Ali Veli"},
                                  {"phone", r.to},
                                  {"email", QStringLiteral("sahip%1@example.com").arg(phones)},
                                  {"password", "parola-1"},
                                  {"code", code}});
    };

    // What the outbox received, each message with the clock's time when it was seen.
    struct Sent
    {
        QString to;
        QString text;
        qint64 at;
    };
    QList<Sent> sent;
    const auto collect = [&] {
        const QList<QJsonObject> all = OutboxReader(service.dataDir()).messages();
        for (qsizetype i = sent.size(); i < all.size(); ++i)
            sent.append({all[i]["to"].toString(), all[i]["text"].toString(), Clock::nowMs()});
    };
    collect();
    const auto codesTo = [&](const Recipient &r) {
        QStringList codes; // oldest first
        const QRegularExpression digits(QStringLiteral("(?<![0-9])[0-9]{%1}(?![0-9])").arg(r.digits()));
        for (const Sent &s : std::as_const(sent)) {
            if (s.to == r.to)
                codes << digits.match(s.text).captured();
        }
        return codes;
    };
    const auto newestAt = [&](const QString &to) {
        for (auto it = sent.crbegin(); it != sent.crend(); ++it) {
            if (it->to == to)
                return it->at;
        }
        return qint64(0);
    };

    // The wrong codes of an address or a recipient, in windows opened as the service opens them.
    struct Window
    {
        qint64 endsAt = 0;
        int count = 0;
    };
    QHash<QString, Window> wrongCodes;
    // Counts a wrong code answered to address at r's codes; false past either's share.
    const auto countWrong = [&](const QHostAddress &address, const Recipient &r) {
        const auto within = [&](const QString &key, int limit) {
            Window &w = wrongCodes[key];
            if (w.endsAt <= Clock::nowMs())
                w = {Clock::nowMs() + milliseconds(limits.wrongCodeWindow).count(), 0};
            return ++w.count <= limit;
        };
        const bool addressWithin = within(address.toString(), limits.wrongCodesPerClient);
        return within(r.to, limits.wrongCodesPerRecipient) && addressWithin;
    };

    struct Owner
    {
        Recipient recipient;
        QHostAddress address;
        qint64 startedAt = 0;
        int typos = 0;
    };
    std::optional<Owner> owner;
    int owners = 0;
    int ownersIn = 0;
    qint64 lastReset = 0;
    QStringList strangerAnswers;

    for (int step = 0; step < run.steps; ++step) {
        // Strangers, from nine addresses: their shares of wrong codes, twice over (two windows of
        // an address may meet one of a recipient), stay under a recipient's, so that the owners'
        // rule holds.
        const int actions = random.bounded(4);
        for (int i = 0; i < actions; ++i) {
            const QHostAddress from(QStringLiteral("127.0.2.%1").arg(1 + random.bounded(9)));
            const Recipient &r = random.bounded(2) ? mailbox : phone;
            if (random.bounded(3) == 0) {
                const QString answer = ask(from, r);
                collect();
                if (answer == u"ok")
                    QVERIFY2(
                        Clock::nowMs() - newestAt(r.to) <=
                            (r.reset ? limits.resetCodeLifetime : limits.registrationCodeLifetime).count() /
                                2,
                        run.failure(QStringLiteral("told sent without a young code")).constData());
                continue;
            }
            const QStringList codes = codesTo(r);
            QString guess;
            do {
                guess = QString::number(random.bounded(r.reset ? 1000000 : 10000))
                            .rightJustified(r.digits(), u'0');
            } while (!codes.isEmpty() && guess == codes.last());
            const QString answer = type(from, r, guess);
            strangerAnswers << answer;
            QVERIFY2(answer != u"ok",
                     run.failure(QStringLiteral("a stranger's guess was accepted")).constData());
            if (answer == u"wrong_code" && !codes.contains(guess)) {
                QVERIFY2(countWrong(from, r),
                         run.failure(QStringLiteral("more wrong codes checked than a share")).constData());
            }
        }

        // The owner, every 150 s. A reset spends the account's codes, so the next one waits for
        // the next message, which may be a slot away: an owner resets again a slot later.
        if (!owner && random.bounded(8) == 0) {
            const bool reset =
                random.bounded(2) && Clock::nowMs() - lastReset >= limits.freshAddressResetEvery.count();
            owner = Owner{reset ? mailbox : phone,
                          QHostAddress(QStringLiteral("127.0.3.%1").arg(1 + owners++ % 250)), Clock::nowMs()};
        }
        if (owner && step % 5 == 0) {
            const Recipient r = owner->recipient;
            if (ask(owner->address, r) == u"ok") {
                collect();
                const QStringList codes = codesTo(r);
                if (owner->typos < 2 && random.bounded(3) == 0) {
                    ++owner->typos;
                    QString typo = codes.last();
                    typo[0] = QChar(u'0' + (typo[0].digitValue() + 1) % 10);
                    const QString answer = type(owner->address, r, typo);
                    QCOMPARE(answer, "wrong_code");
                    if (!codes.contains(typo)) {
                        QVERIFY2(
                            countWrong(owner->address, r),
                            run.failure(QStringLiteral("more wrong codes checked than a share")).constData());
                    }
                }
                const QString answer = type(owner->address, r, codes.last());
                QVERIFY2(answer == u"ok",
                         run.failure(QStringLiteral("the owner's newest code: ") + answer).constData());
                ++ownersIn;
                owner.reset();
                if (r.reset)
                    lastReset = Clock::nowMs();
                else
                    phone = newPhone();
            }
        }
        collect();
        if (owner)
            QVERIFY2(Clock::nowMs() - owner->startedAt <= milliseconds(std::chrono::minutes(15)).count(),
                     run.failure(QStringLiteral("an owner waited more than 15 minutes")).constData());

        // Messages to a recipient within an hour: each ceiling's share in each of two windows, and
        // one every 15 minutes beyond.
        for (const Recipient &r : {mailbox, phone}) {
            const int share = r.reset ? limits.accountResetMessages : limits.registrationMessagesPerPhone;
            const qint64 hourAgo = Clock::nowMs() - 3'600'000;
            const auto inTheHour = std::count_if(
                sent.begin(), sent.end(), [&](const Sent &s) { return s.to == r.to && s.at > hourAgo; });
            QVERIFY2(inTheHour <= 2 * share + 5,
                     run.failure(r.to + QStringLiteral(" was sent too many messages")).constData());
        }

        // The clock: 30 s a step, now and then, with no owner waiting, up to a day more.
        Clock::advance(std::chrono::seconds(30));
        if (!owner && random.bounded(40) == 0)
            Clock::advance(std::chrono::minutes(1 + random.bounded(24 * 60)));
    }
    QVERIFY(9 * 2 * limits.wrongCodesPerClient < limits.wrongCodesPerRecipient);
    qInfo() << "owners in:" << ownersIn << "of" << owners << "messages:" << sent.size()
            << "strangers' wrong codes:" << strangerAnswers.count("wrong_code")
            << "refused:" << strangerAnswers.count("code_locked");
    QVERIFY(ownersIn > 0);
}
