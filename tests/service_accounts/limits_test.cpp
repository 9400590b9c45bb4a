#include "limits_test.h"

#include "account_steps.h"
#include "test_service.h"

#include <QTest>

using namespace AccountSteps;

namespace {

constexpr auto Window = std::chrono::milliseconds(600);

QJsonObject credentials(const QString &email, const QString &password)
{
    return {{"user", email}, {"password", password}};
}

} // namespace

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
        config.accounts.slowDownAfter = 100;
    });
    TestClient client(service.url());
    const Manager manager = registerCompany(service, "patron@example.com", "+905551234567");

    for (int i = 0; i < 3; ++i) {
        const QString email = sameAccount ? manager.email : QStringLiteral("kimse%1@example.com").arg(i);
        QCOMPARE(call(client, "domain.login", credentials(email, "yanlis")).errorCode(), "S4");
    }
    // Over the limit even the right password is not checked.
    QCOMPARE(call(client, "domain.login", credentials(manager.email, manager.password)).errorCode(),
             "too_many_attempts");
    QTest::qWait(int(Window.count()) + 200);
    QVERIFY(call(client, "domain.login", credentials(manager.email, manager.password))
                .object()
                .contains("token"));
}

void LimitsTest::repeatedFailuresSlowAnAccountDown()
{
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.slowDownAfter = 2;
        config.accounts.slowDownStep = std::chrono::milliseconds(400);
    });
    TestClient client(service.url());
    const Manager manager = registerCompany(service, "patron@example.com", "+905551234567");
    for (int i = 0; i < 2; ++i)
        QCOMPARE(call(client, "domain.login", credentials(manager.email, "yanlis")).errorCode(), "S4");
    QCOMPARE(call(client, "domain.login", credentials(manager.email, manager.password)).errorCode(),
             "too_many_attempts");
    QTest::qWait(600);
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
        config.accounts.messagesPerTarget = 2;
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
    QCOMPARE(send(2).errorCode(), "too_many_requests");
    QTest::qWait(int(Window.count()) + 200);
    QCOMPARE(send(3).body, QByteArray("true"));
}
