/*
 * Helpers for the returning-user tests. They configure a service where only password hashing
 * limits throughput, and sign users in while a flood runs, counting the flood answers that arrived
 * meanwhile. They also create managers and sub-users whose first sign-in from this client stores a
 * device proof, and pick a replayable seed. Each proven sign-in returns a new device, which
 * callers store back into User::device for the next one.
 */
#include "returning_user_steps.h"

#include "request_flood.h"
#include "test_service.h"

#include <QJsonArray>
#include <QRandomGenerator>

namespace ReturningUsers {

void strangersSetting(Config &config, std::chrono::milliseconds failedWindow)
{
    // The huge counts keep rate and failure limits from refusing strangers, so password hashing is
    // what they compete for.
    config.outbox = true;
    config.passwordHashPasses = 2;
    config.passwordHashMemory = 16 * 1024 * 1024;
    config.publicRequestsPerMinute = 1000000;
    config.accounts.signInFailures = 1000000;
    config.accounts.signInWindow = failedWindow;
    config.accounts.slowDownAfter = 1000000;
}

Outcome signInAmid(TestClient &client, const RequestFlood &flood, const User &user, const QString &password,
                   bool proven)
{
    // Flood answers counted before and after the request give servedMeanwhile. For example, 100
    // before and 103 after gives 3.
    const qsizetype before = flood.answers().size();
    const TestClient::Reply reply = client.run(user.action, user.signIn(password, proven));
    const QJsonObject object = reply.object();
    return {object.contains("token") ? QStringLiteral("ok") : reply.errorCode(),
            object.value("device").toString(), flood.answers().size() - before,
            object.value("token").toString().toUtf8()};
}

User manager(TestClient &client, const RegisteredCompany &company)
{
    User user{QStringLiteral("domain.login"), {{"user", company.email}}, {}};
    user.device =
        client.run(user.action, user.signIn(company.password, false)).object().value("device").toString();
    return user;
}

std::optional<User> subUser(TestService &service, TestClient &client, const RegisteredCompany &company,
                            const QString &email, const QString &password, QJsonObject *login,
                            const QJsonArray &roles)
{
    TestClient managerClient(service.url(), company.token);
    const TestClient::Reply made = managerClient.run(
        "record.new", recordNewData("login", {{"user", email}, {"password", password}, {"roles", roles}}));
    // With no "_id" the record was not created, so it returns before any sign-in.
    if (!made.object().contains("_id"))
        return std::nullopt;
    if (login)
        *login = made.object();
    User user{QStringLiteral("domain.subuser.login"), {{"domain", company.domain}, {"user", email}}, {}};
    user.device = client.run(user.action, user.signIn(password, false)).object().value("device").toString();
    // An empty device means the sign-in gave no proof, which counts as failure.
    return user.device.isEmpty() ? std::nullopt : std::optional(user);
}

std::vector<User> strangersCompanies(TestService &service, TestClient &client, int count)
{
    std::vector<User> owned;
    for (int k = 0; k < count; ++k) {
        const auto made =
            RegisteredCompany::create(service, QStringLiteral("yabanci-%1@example.com").arg(k),
                                      QStringLiteral("+90555%1").arg(2000000 + k), StrangersPassword);
        // The loop stops at the first failed registration, so fewer than count users come back.
        if (!made)
            break;
        owned.push_back(manager(client, *made));
    }
    return owned;
}

quint32 seedFromEnvironment()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("CORVANA_SEED").toUInt(&given);
    // An unset or non-numeric variable falls back to a random seed.
    return given ? seed : QRandomGenerator::global()->generate();
}

} // namespace ReturningUsers
