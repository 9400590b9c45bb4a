/*
 * Each test builds a service with small limits, drives sign-ins or SMS sends past them, and then
 * steps the frozen clock. A step to one millisecond before the window ends must still be refused,
 * and the next millisecond must lift the limit, which pins the boundary exactly.
 */
#include "limits_test.h"

#include "account_steps.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QTest>

using namespace AccountSteps;
using std::chrono::milliseconds;

namespace {

// Ten minutes; failures and messages older than this no longer count.
constexpr auto Window = std::chrono::minutes(10);

QJsonObject credentials(const QString &email, const QString &password)
{
    return {{"user", email}, {"password", password}};
}

} // namespace

void LimitsTest::init()
{
    Clock::setNow(Clock::now());
}

void LimitsTest::cleanup()
{
    Clock::reset();
}

void LimitsTest::failedSignIns_data()
{
    QTest::addColumn<bool>("sameAccount");
    QTest::newRow("one account") << true;
    QTest::newRow("one client address, many accounts") << false;
}

void LimitsTest::failedSignIns()
{
    QFETCH(bool, sameAccount);
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.signInFailures = 3;
        config.accounts.signInWindow = Window;
        // slowDownAfter is set high, so the per-account slow-down cannot trip before the limit of
        // three.
        config.accounts.slowDownAfter = 100;
    });
    TestClient client(service.url());
    const Manager manager = registerCompany(service, "patron@example.com", "+905551234567");

    for (int i = 0; i < 3; ++i) {
        // In the second row each attempt names a different unregistered account, so only the count
        // for the one client address can reach three.
        const QString email = sameAccount ? manager.email : QStringLiteral("kimse%1@example.com").arg(i);
        QCOMPARE(call(client, "domain.login", credentials(email, "yanlis")).errorCode(), "S4");
    }
    // Over the limit even the right password is not checked.
    QCOMPARE(call(client, "domain.login", credentials(manager.email, manager.password)).errorCode(),
             "too_many_attempts");
    // Refused one millisecond before the window ends; the next millisecond lets the right password
    // sign in.
    Clock::advance(Window - milliseconds(1));
    QCOMPARE(call(client, "domain.login", credentials(manager.email, manager.password)).errorCode(),
             "too_many_attempts");
    Clock::advance(milliseconds(1));
    QVERIFY(call(client, "domain.login", credentials(manager.email, manager.password))
                .object()
                .contains("token"));
}

void LimitsTest::repeatedFailuresSlowAnAccountDown()
{
    constexpr auto Step = milliseconds(400);
    TestService service([&](Config &config) {
        config.outbox = true;
        config.accounts.slowDownAfter = 2;
        config.accounts.slowDownStep = Step;
    });
    TestClient client(service.url());
    const Manager manager = registerCompany(service, "patron@example.com", "+905551234567");
    const auto signIn = [&](const QString &password) {
        return call(client, "domain.login", credentials(manager.email, password)).errorCode();
    };
    // Two failures reach slowDownAfter; from there every attempt made inside the wait is refused
    // before its password is checked.
    for (int i = 0; i < 2; ++i)
        QCOMPARE(signIn("yanlis"), "S4");
    // Each further failure doubles the wait; the right password waits like any other.
    for (const milliseconds wait : {Step, 2 * Step}) {
        QCOMPARE(signIn(manager.password), "too_many_attempts");
        Clock::advance(wait - milliseconds(1));
        QCOMPARE(signIn("yanlis"), "too_many_attempts");
        Clock::advance(milliseconds(1));
        if (wait == Step)
            QCOMPARE(signIn("yanlis"), "S4");
    }
    QVERIFY(call(client, "domain.login", credentials(manager.email, manager.password))
                .object()
                .contains("token"));
}

void LimitsTest::messages_data()
{
    QTest::addColumn<bool>("samePhone");
    QTest::newRow("one phone") << true;
    QTest::newRow("one client address, many phones") << false;
}

void LimitsTest::messages()
{
    QFETCH(bool, samePhone);
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.registrationMessagesPerPhone = 2;
        config.accounts.registrationMessageWindow = Window;
        config.accounts.messagesPerClient = 2;
        config.accounts.messageWindow = Window;
    });
    TestClient client(service.url());
    const auto send = [&](int n) {
        const QString phone =
            samePhone ? QStringLiteral("+905551234567") : QStringLiteral("+90555123450%1").arg(n);
        return call(client, "send_unsecure_sms", {{"phone", phone}, {"message", RegistrationText + "1234"}});
    };
    QCOMPARE(send(0).body, QByteArray("true"));
    QCOMPARE(send(1).body, QByteArray("true"));
    // The third send inside the window is refused.
    QCOMPARE(send(2).errorCode(), "too_many_requests");
    Clock::advance(Window - milliseconds(1));
    QCOMPARE(send(3).errorCode(), "too_many_requests");
    Clock::advance(milliseconds(1));
    QCOMPARE(send(4).body, QByteArray("true"));
}
