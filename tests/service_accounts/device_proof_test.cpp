#include "device_proof_test.h"

#include "account_steps.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QTest>

using namespace AccountSteps;

namespace {

constexpr auto Long = std::chrono::hours(24 * 365);

} // namespace

void DeviceProofTest::init()
{
    Clock::setNow(Clock::now());
}

void DeviceProofTest::cleanup()
{
    Clock::reset();
}

void DeviceProofTest::proofLiftsTheAccountCeiling_data()
{
    QTest::addColumn<QString>("proof"); // which proof the owner's sign-in carries
    QTest::addColumn<int>("daysLater");
    QTest::addColumn<QString>("outcome");
    QTest::newRow("its own") << "own" << 0 << "ok";
    QTest::newRow("its own, 89 days old") << "own" << 89 << "ok";
    QTest::newRow("its own, 90 days old") << "own" << 90 << "too_many_attempts";
    QTest::newRow("none") << "" << 0 << "too_many_attempts";
    QTest::newRow("another manager's") << "other" << 0 << "too_many_attempts";
    QTest::newRow("its own, altered") << "altered" << 0 << "too_many_attempts";
    QTest::newRow("its own, another date") << "redated" << 0 << "too_many_attempts";
}

void DeviceProofTest::proofLiftsTheAccountCeiling()
{
    QFETCH(QString, proof);
    QFETCH(int, daysLater);
    QFETCH(QString, outcome);
    TestService service([](Config &config) {
        config.outbox = true;
        config.accounts.signInFailures = 100;
        config.accounts.signInWindow = Long;
        config.accounts.slowDownAfter = 100;
        config.accounts.accountFailures = 3;
        config.accounts.accountWindow = Long;
    });
    const Manager owner = registerCompany(service, "patron@example.com", "+905551234567");
    const Manager other = registerCompany(service, "mudur@example.com", "+905557654321");
    TestClient client(service.url());
    const auto signIn = [&](const Manager &manager, const QString &password, const QString &device = {}) {
        QJsonObject data{{"user", manager.email}, {"password", password}};
        if (!device.isEmpty())
            data.insert("device", device);
        return call(client, "domain.login", data);
    };
    const QString ownProof = signIn(owner, owner.password).object().value("device").toString();
    const QString otherProof = signIn(other, other.password).object().value("device").toString();
    QVERIFY(!ownProof.isEmpty() && !otherProof.isEmpty());

    // The account fails as often as it may from every address together, this one's too: a sign-in
    // from here is no longer checked without more.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(signIn(owner, "yanlis-parola").errorCode(), "S4");
    Clock::advance(std::chrono::hours(24 * daysLater));
    QString sent;
    if (proof == u"own")
        sent = ownProof;
    else if (proof == u"other")
        sent = otherProof;
    else if (proof == u"altered")
        sent = ownProof.left(ownProof.size() - 1) + (ownProof.endsWith(u'A') ? u'B' : u'A');
    else if (proof == u"redated")
        sent =
            QString::number(ownProof.section(u'.', 0, 0).toLongLong() + 1) + u'.' + ownProof.section(u'.', 1);
    const TestClient::Reply reply = signIn(owner, owner.password, sent);
    QCOMPARE(reply.object().contains("token") ? QStringLiteral("ok") : reply.errorCode(), outcome);
    // A wrong password with the proof is as wrong as ever.
    if (outcome == u"ok")
        QCOMPARE(signIn(owner, "yanlis-parola", reply.object().value("device").toString()).errorCode(), "S4");
}
