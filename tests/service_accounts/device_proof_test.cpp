/*
 * Signs managers and sub-users in, fails the account up to its ceiling with a wrong password, and
 * then checks whether the "device" proof from an earlier successful sign-in still gets the right
 * password checked. init() freezes the program's clock and cleanup() restores it, so a proof's age
 * is set in whole days by Clock::advance. Each row registers its own companies on a fresh service
 * built with lowCeiling.
 */
#include "device_proof_test.h"

#include "account_steps.h"
#include "outbox_reader.h"
#include "test_service.h"
#include "utils/clock.h"

#include <QTest>

using namespace AccountSteps;

namespace {

// A year-long window, so no counted failure ages out within a test unless the clock is moved that
// far.
constexpr auto Long = std::chrono::hours(24 * 365);

// A service whose accounts may fail three times from all addresses together.
void lowCeiling(Config &config)
{
    // The per-address failure limit and the slow-down threshold are both 100, far above the few
    // attempts made, so only the account's ceiling of three failures can trip.
    config.outbox = true;
    config.accounts.signInFailures = 100;
    config.accounts.signInWindow = Long;
    config.accounts.slowDownAfter = 100;
    config.accounts.accountFailures = 3;
    config.accounts.accountWindow = Long;
}

// Stores record again with changes, as the manager's client.
QJsonObject saved(TestClient &manager, const QString &collection, QJsonObject record,
                  const QJsonObject &changes)
{
    // Each change overwrites the member of the same name; the record keeps its own "_rev", so the
    // save names the stored revision.
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    return call(manager, "record.new", recordNewData(collection, record)).object();
}

} // namespace

void DeviceProofTest::init()
{
    // Pins the clock at the present moment, so only Clock::advance moves it.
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
    // 89 days passes and 90 does not, so a proof lasts less than 90 days.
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
    TestService service(&lowCeiling);
    const Manager owner = registerCompany(service, "patron@example.com", "+905551234567");
    const Manager other = registerCompany(service, "mudur@example.com", "+905557654321");
    TestClient client(service.url());
    const auto signIn = [&](const Manager &manager, const QString &password, const QString &device = {}) {
        QJsonObject data{{"user", manager.email}, {"password", password}};
        if (!device.isEmpty())
            data.insert("device", device);
        return call(client, "domain.login", data);
    };
    // Each manager's first successful sign-in answers its proof in "device"; the other manager's
    // proof is one the service did issue, only for a different account.
    const QString ownProof = signIn(owner, owner.password).object().value("device").toString();
    const QString otherProof = signIn(other, other.password).object().value("device").toString();
    QVERIFY(!ownProof.isEmpty() && !otherProof.isEmpty());

    // The account fails as often as it may from every address together, this one's too: a sign-in
    // from here is no longer checked without more.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(signIn(owner, "yanlis-parola").errorCode(), "S4");
    // The clock moves after the failures, so with daysLater 0 the proof is used at once.
    Clock::advance(std::chrono::hours(24 * daysLater));
    QString sent;
    // "altered" changes only the last character, to 'B' when it was 'A' and to 'A' otherwise, so
    // the string always differs from the one issued; "redated" raises the part before the first
    // dot by one and keeps the rest.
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
    // A reply carrying a "token" counts as "ok"; otherwise its error code is compared, so a
    // wrong-password "S4" would not pass as "too_many_attempts".
    QCOMPARE(reply.object().contains("token") ? QStringLiteral("ok") : reply.errorCode(), outcome);
    // A wrong password with the proof is as wrong as ever.
    if (outcome == u"ok")
        QCOMPARE(signIn(owner, "yanlis-parola", reply.object().value("device").toString()).errorCode(), "S4");
}

void DeviceProofTest::proofEndsWithItsSession_data()
{
    QTest::addColumn<QString>("change"); // what happens after the proof was handed out
    QTest::addColumn<bool>("taken");     // whether the proof still lifts the account's ceiling
    QTest::newRow("nothing") << "" << true;
    QTest::newRow("the manager renamed the login") << "name" << true;
    QTest::newRow("the manager's password reset") << "reset" << false;
    QTest::newRow("a new password from the manager") << "password" << false;
    QTest::newRow("other roles") << "roles" << false;
    QTest::newRow("the login archived") << "archived" << false;
    QTest::newRow("the employee made passive") << "passive" << false;
}

void DeviceProofTest::proofEndsWithItsSession()
{
    QFETCH(QString, change);
    QFETCH(bool, taken);
    TestService service(&lowCeiling);
    const Manager owner = registerCompany(service, "patron@example.com", "+905551234567");
    TestClient manager(service.url(), owner.token);
    const QJsonObject employee =
        call(manager, "record.new", recordNewData("employees", {{"name", "Ayşe Yılmaz"}})).object();
    const QJsonObject login = createLogin(manager, {{"user", "ayse@example.com"},
                                                    {"password", "ilk-parola"},
                                                    {"roles", QJsonArray{"user"}},
                                                    {"user_id", employee["_id"]}});
    QVERIFY(login.contains("_rev"));
    // The manager's own account for a reset, a sub-user's for the rest.
    const bool ofManager = change == u"reset";
    QString password = ofManager ? owner.password : QStringLiteral("ilk-parola");
    TestClient client(service.url());
    const auto signIn = [&](const QString &typed, const QString &device = {}) {
        QJsonObject data{{"user", ofManager ? owner.email : QStringLiteral("ayse@example.com")},
                         {"password", typed}};
        if (!ofManager)
            data.insert("domain", owner.domain);
        if (!device.isEmpty())
            data.insert("device", device);
        return call(client, ofManager ? "domain.login" : "domain.subuser.login", data);
    };
    // The proof is taken before the change, so each row checks whether that change ends it.
    const QString proof = signIn(password).object().value("device").toString();
    QVERIFY(!proof.isEmpty());

    if (change == u"reset") {
        // The reset code is the six characters the outbox received for the manager's email, and it
        // is used at once to set the new password.
        QCOMPARE(call(client, "domain.forgot_password", owner.resetRequest()).body, QByteArray("true"));
        const QString code = OutboxReader(service.dataDir()).codeSentTo(owner.email, 6);
        password = QStringLiteral("yeni-parola");
        QCOMPARE(call(client, "domain.reset_password",
                      {{"type", "email"}, {"code", code}, {"email", owner.email}, {"new_password", password}})
                     .body,
                 QByteArray("true"));
    } else if (change == u"password") {
        password = QStringLiteral("yeni-parola");
        QVERIFY(saved(manager, "login", login, {{"password", password}}).contains("_rev"));
    } else if (change == u"roles") {
        QVERIFY(
            saved(manager, "login", login, {{"roles", QJsonArray{"user", "employees"}}}).contains("_rev"));
    } else if (change == u"name" || change == u"archived") {
        // One branch serves two rows: the member named by change itself is set, to "Ayşe" for
        // "name" and to true for "archived".
        QVERIFY(saved(manager, "login", login, {{change, change == u"name" ? QJsonValue("Ayşe") : true}})
                    .contains("_rev"));
    } else if (change == u"passive") {
        // "passive" archives the employee record the login points to through "user_id", not the
        // login.
        QVERIFY(saved(manager, "employees", employee, {{"archived", true}}).contains("_rev"));
    }

    // Guessers fail as often as the account may from all addresses, from here too: only the proof
    // lets a sign-in from here be checked.
    for (int i = 0; i < 3; ++i)
        QCOMPARE(signIn("yanlis-parola").errorCode(), "S4");
    const TestClient::Reply reply = signIn(password, proof);
    // With the ceiling reached, any error other than too_many_attempts means the proof let the
    // sign-in be checked; rows where it is taken must also get a token.
    QVERIFY2((reply.errorCode() != u"too_many_attempts") == taken, reply.body.constData());
    if (taken)
        QVERIFY(reply.object().contains("token"));
}
