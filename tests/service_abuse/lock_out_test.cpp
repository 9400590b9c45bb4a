#include "lock_out_test.h"

#include "accounts/password_hasher.h"

#include "outbox_reader.h"
#include "registered_company.h"
#include "request_flood.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QSet>
#include <QTest>

void LockOutTest::signInFloodLeavesOthersIn()
{
    TestService service([](Config &config) {
        config.outbox = true;
        // Hashes of the real cost, which the flood makes the scarce thing.
        config.passwordHashPasses = Config().passwordHashPasses;
        config.passwordHashMemory = Config().passwordHashMemory;
        // Many more guesses from each address than it may give (and none slowed down), as from
        // many more addresses.
        config.publicRequestsPerMinute = 1000000;
        config.accounts.signInFailures = 1000;
        config.accounts.slowDownAfter = 1000;
        // As if the stranger knew many e-mail addresses: the account's own ceiling does not end
        // the known part of the flood.
        config.accounts.accountFailures = 1000000;
    });
    const auto known = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    const auto other = RegisteredCompany::create(service, "mudur@example.com", "+905557654321");
    QVERIFY(known && other);

    // 64 addresses guess at an e-mail address with an account and at one without, in turn, half
    // of them starting with each, so that both kinds are always under way. (The sign-ins of one
    // typed address take their turns in one lane, whether it has an account or not.)
    RequestFlood flood(service.url(), loopbackAddresses(64, 1), [&](int index, int n) {
        const bool isKnown = (index + n) % 2 == 1;
        const QString user = isKnown ? known->email : QStringLiteral("kimse@example.com");
        return RequestFlood::Request{isKnown ? QStringLiteral("known") : QStringLiteral("unknown"),
                                     QStringLiteral("domain.login"),
                                     {{"user", user}, {"password", "yanlis-parola"}}};
    });
    // Under way: each address has failed, both kinds of guesses a few times.
    const auto failedAddresses = [&] {
        QSet<int> addresses;
        for (const RequestFlood::Answer &answer : flood.answers()) {
            if (answer.outcome == u"S4")
                addresses.insert(answer.index);
        }
        return addresses.size();
    };
    QTRY_VERIFY_WITH_TIMEOUT(failedAddresses() == 64 && flood.answers("known", "S4").size() >= 8 &&
                                 flood.answers("unknown", "S4").size() >= 8,
                             120000);

    // Another company's manager signs in from an address of their own, again and again.
    TestClient manager(service.url());
    QList<qint64> signInMs;
    for (int i = 0; i < 10; ++i) {
        QElapsedTimer timer;
        timer.start();
        const TestClient::Reply reply =
            manager.run("domain.login", {{"user", other->email}, {"password", other->password}});
        signInMs << timer.elapsed();
        QVERIFY2(reply.object().contains("token"), reply.body.constData());
    }
    // A sign-in makes one hash of the real cost; what one takes on this machine now (a loaded one
    // takes several times as long) bounds what a sign-in that waits for no other may take.
    QList<qint64> hashMs;
    for (int i = 0; i < 3; ++i) {
        QElapsedTimer timer;
        timer.start();
        PasswordHasher::hash(QStringLiteral("ölçü-parola"));
        hashMs << timer.elapsed();
    }
    flood.stop();
    std::sort(signInMs.begin(), signInMs.end());
    std::sort(hashMs.begin(), hashMs.end());
    qInfo() << "sign-ins during the flood (ms):" << signInMs << "; one hash meanwhile (ms):" << hashMs;
    QVERIFY2(signInMs.at(signInMs.size() / 2) < std::max<qint64>(2000, 4 * hashMs.at(1)),
             "sign-in waited behind the flood");

    // Wrong passwords take as long for an address without an account as for one with.
    const qint64 knownMs = medianMs(flood.answers("known", "S4"));
    const qint64 unknownMs = medianMs(flood.answers("unknown", "S4"));
    qInfo() << "median wrong answer (ms): known" << knownMs << "unknown" << unknownMs;
    QVERIFY2(std::abs(knownMs - unknownMs) <= std::max(knownMs, unknownMs) / 2 + 50,
             "an unknown address answers at another speed than a known one");
}

void LockOutTest::rightPasswordsShareTheWorkers()
{
    TestService service([](Config &config) {
        config.outbox = true;
        // Hashes of the real cost, which the flood makes the scarce thing.
        config.passwordHashPasses = Config().passwordHashPasses;
        config.passwordHashMemory = Config().passwordHashMemory;
        config.publicRequestsPerMinute = 1000000;
    });
    const auto stranger = RegisteredCompany::create(service, "yabanci@example.com", "+905551234567");
    const auto other = RegisteredCompany::create(service, "mudur@example.com", "+905557654321");
    QVERIFY(stranger && other);
    constexpr int SubUsers = 8;
    TestClient strangerClient(service.url(), stranger->token);
    const auto subUser = [](int n) { return QStringLiteral("kullanici-%1@example.com").arg(n); };
    for (int n = 0; n < SubUsers; ++n) {
        const TestClient::Reply reply =
            strangerClient.run("record.new", recordNewData("login", {{"user", subUser(n)},
                                                                     {"password", "kullanici-parola"},
                                                                     {"roles", QJsonArray{"user"}}}));
        QVERIFY2(reply.object().contains("_id"), reply.body.constData());
    }

    // The stranger signs its own sub-users in with their right passwords, three at a time from
    // each of 64 addresses: nothing counts against it, and it always has many checks waiting.
    QList<QHostAddress> from;
    for (int round = 0; round < 3; ++round)
        from << loopbackAddresses(64, 3);
    RequestFlood flood(service.url(), from, [&](int index, int n) {
        return RequestFlood::Request{QStringLiteral("sub-user"),
                                     QStringLiteral("domain.subuser.login"),
                                     {{"domain", stranger->domain},
                                      {"user", subUser((index + n) % SubUsers)},
                                      {"password", "kullanici-parola"}}};
    });
    QTRY_VERIFY_WITH_TIMEOUT(flood.answers("sub-user", "ok").size() >= 8, 120000);

    // Another company's manager signs in meanwhile: its check takes its turn after a few of the
    // stranger's, not after all those waiting.
    TestClient manager(service.url());
    QList<qsizetype> servedMeanwhile;
    for (int i = 0; i < 3; ++i) {
        const qsizetype before = flood.answers("sub-user", "ok").size();
        const TestClient::Reply reply =
            manager.run("domain.login", {{"user", other->email}, {"password", other->password}});
        servedMeanwhile << flood.answers("sub-user", "ok").size() - before;
        QVERIFY2(reply.object().contains("token"), reply.body.constData());
    }
    flood.stop();
    qInfo() << "the stranger's sign-ins served during each of the manager's:" << servedMeanwhile;
    QVERIFY(*std::max_element(servedMeanwhile.begin(), servedMeanwhile.end()) <= 16);
}

void LockOutTest::strangerCannotVoidTheOwnersCodes()
{
    TestService service([](Config &config) {
        config.outbox = true;
        config.publicRequestsPerMinute = 1000000;
    });
    const auto owner = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(owner);
    const QString newPhone = QStringLiteral("+905559998877");
    const QString newEmail = QStringLiteral("yeni-sirket@example.com");

    // A stranger who never sees the owner's messages guesses at the owner's reset code and at the
    // registration code of a phone number, from eight addresses, as fast as it is answered. Its
    // guesses are surely wrong (no code has letters), so that none happens to be right.
    RequestFlood stranger(service.url(), loopbackAddresses(8, 2), [&](int, int n) {
        if (n % 2 == 0)
            return RequestFlood::Request{QStringLiteral("reset"),
                                         QStringLiteral("domain.reset_password"),
                                         {{"type", "email"},
                                          {"code", "x00000"},
                                          {"email", owner->email},
                                          {"new_password", "yabanci"}}};
        return RequestFlood::Request{QStringLiteral("registration"),
                                     QStringLiteral("domain.register"),
                                     {{"fullname", "Yabancı"},
                                      {"phone", newPhone},
                                      {"email", "yabanci@example.com"},
                                      {"password", "yabanci-parola"},
                                      {"code", "x000"}}};
    });
    QTRY_VERIFY(stranger.answers("registration", "code_expired").size() >= 8);

    // The owner asks for a reset code and types it a few seconds later; then registers a company
    // with the code sent to the new phone the same way.
    TestClient client(service.url());
    QCOMPARE(client.run("domain.forgot_password", owner->resetRequest()).body, QByteArray("true"));
    QTest::qWait(2000);
    const QString resetCode = OutboxReader(service.dataDir()).codeSentTo(owner->email, 6);
    const TestClient::Reply reset = client.run(
        "domain.reset_password",
        {{"type", "email"}, {"code", resetCode}, {"email", owner->email}, {"new_password", "yeni-parola"}});
    QCOMPARE(reset.errorCode(), QString());
    QCOMPARE(reset.body, QByteArray("true"));

    QCOMPARE(client
                 .run("send_unsecure_sms",
                      {{"phone", newPhone}, {"message", RegisteredCompany::RegistrationText + "1234"}})
                 .body,
             QByteArray("true"));
    QTest::qWait(2000);
    const QString registrationCode = OutboxReader(service.dataDir()).codeSentTo(newPhone, 4);
    const TestClient::Reply registered = client.run("domain.register", {{"fullname", "Yeni Şirket"},
                                                                        {"phone", newPhone},
                                                                        {"email", newEmail},
                                                                        {"password", "yeni-parola"},
                                                                        {"code", registrationCode}});
    QVERIFY2(registered.object().contains("token"), registered.body.constData());
    stranger.stop();

    // The stranger did guess at the codes while they were pending, ten times at most from each of
    // its addresses whatever the code.
    qsizetype wrong = 0;
    for (const QString &label : {QStringLiteral("reset"), QStringLiteral("registration")}) {
        qInfo() << label << "wrong guesses:" << stranger.answers(label, "wrong_code").size();
        wrong += stranger.answers(label, "wrong_code").size();
    }
    QVERIFY(wrong > 0);
    QVERIFY(wrong <= 8 * service.service().config().accounts.wrongCodesPerClient);
}
