#include "returning_user_test.h"

#include "request_flood.h"
#include "returning_user_steps.h"
#include "test_service.h"

#include <QTest>

namespace {

// A stranger's companies signing in with their proofs, and the answers to them that may come while
// a returning user's sign-in waits: those of the hashes on the workers and of a few checks done
// but not yet answered (in turns by company it waits for one of each).
constexpr int StrangersCompanies = 16;
constexpr qsizetype ServedBesideOwnCompanies = 8;

} // namespace

void ReturningUserTest::goesBeforeNewNames()
{
    using namespace ReturningUsers;
    TestService service([](Config &config) { strangersSetting(config, std::chrono::milliseconds(1)); });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    TestClient client(service.url());
    User returning = manager(client, *company);
    QJsonObject login; // of a sub-user, whose password the manager changes amid the strangers
    QVERIFY(subUser(service, client, *company, "personel@example.com", "personel-parola", &login));

    // Strangers from many addresses each type a new unknown e-mail address every time.
    RequestFlood flood(service.url(), loopbackAddresses(Strangers, 1), [](int index, int n) {
        return RequestFlood::Request{QStringLiteral("stranger"),
                                     QStringLiteral("domain.login"),
                                     {{"user", QStringLiteral("kimse-%1-%2@example.com").arg(index).arg(n)},
                                      {"password", "yanlis-parola"}}};
    });
    QTRY_VERIFY_WITH_TIMEOUT(!flood.answers().isEmpty(), 60000);
    // The owner signs in again and again, each time with the proof of the last.
    for (int i = 0; i < 5; ++i) {
        const Outcome outcome = signInAmid(client, flood, returning, company->password, true);
        QVERIFY2(
            outcome.servedMeanwhile <= ServedMeanwhile,
            qPrintable(QStringLiteral("waited for %1 strangers' sign-ins").arg(outcome.servedMeanwhile)));
        QCOMPARE(outcome.code, "ok");
        returning.device = outcome.device;
    }
    // A signed-in manager's new password for a sub-user is hashed as soon: only a right password
    // hands out the token it comes with.
    TestClient signedIn(service.url(), company->token);
    login.insert("password", "yeni-parola");
    const qsizetype before = flood.answers().size();
    const TestClient::Reply saved = signedIn.run("record.new", recordNewData("login", login));
    QVERIFY2(saved.object().contains("_rev"), saved.body.constData());
    QVERIFY2(flood.answers().size() - before <= ServedMeanwhile,
             qPrintable(QStringLiteral("waited for %1 strangers' sign-ins").arg(flood.answers().size() - before)));
    flood.stop();
}

void ReturningUserTest::goesBeforeStrangersOwnCompanies()
{
    using namespace ReturningUsers;
    TestService service([](Config &config) {
        strangersSetting(config, std::chrono::minutes(1));
        config.accounts.messagesPerClient = 1000;
    });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    TestClient client(service.url());
    User returning = manager(client, *company);
    const std::vector<User> owned = strangersCompanies(service, client, StrangersCompanies);
    QCOMPARE(owned.size(), size_t(StrangersCompanies));

    // Each address signs the stranger's managers in one after the other, each with its proof.
    RequestFlood flood(service.url(), loopbackAddresses(Strangers, 1), [&](int index, int n) {
        const User &own = owned[size_t(index + n) % owned.size()];
        return RequestFlood::Request{QStringLiteral("own"), own.action, own.signIn(StrangersPassword, true)};
    });
    // The stranger's managers have signed in again and again before the owner returns, a few times.
    QTRY_VERIFY_WITH_TIMEOUT(flood.answers().size() > 8 * StrangersCompanies, 120000);
    for (int i = 0; i < 3; ++i) {
        const Outcome outcome = signInAmid(client, flood, returning, company->password, true);
        QCOMPARE(outcome.code, "ok");
        QVERIFY2(
            outcome.servedMeanwhile <= ServedBesideOwnCompanies,
            qPrintable(
                QStringLiteral("waited for %1 of the stranger's sign-ins").arg(outcome.servedMeanwhile)));
        returning.device = outcome.device;
    }
    flood.stop();
    QVERIFY(flood.answers("own", "ok").size() > StrangersCompanies);
}
