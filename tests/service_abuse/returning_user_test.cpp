#include "returning_user_test.h"

#include "registered_company.h"
#include "request_flood.h"
#include "test_client.h"
#include "test_service.h"

#include <array>
#include <numeric>
#include <optional>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

namespace {

// The strangers' answers that may come while a returning user's sign-in waits: those of the hashes
// on the workers and of one more each, of checks done but not yet answered, and of the other proven
// lanes' turns, at most two in five of the strangers' addresses (quiet, a few); without going first
// it waits for those of every address.
constexpr int Strangers = 80;
constexpr qsizetype ServedMeanwhile = 32;

// A service where hashes are the scarce thing, and each stranger's address is as good as new at
// every request (as from a new address each time); failedWindow: how long an address's failed
// sign-ins count.
void strangersSetting(Config &config, std::chrono::milliseconds failedWindow)
{
    config.outbox = true;
    config.passwordHashPasses = 2;
    config.passwordHashMemory = 16 * 1024 * 1024;
    config.publicRequestsPerMinute = 1000000;
    config.accounts.signInFailures = 1000000;
    config.accounts.signInWindow = failedWindow;
    config.accounts.slowDownAfter = 1000000;
}

// A user of a company, with the proof of its last sign-in from this program.
struct User
{
    QString action;
    QJsonObject credentials;
    QString device;

    QJsonObject signIn(const QString &password, bool proven) const
    {
        QJsonObject data = credentials;
        data.insert("password", password);
        if (proven)
            data.insert("device", device);
        return data;
    }
};

struct Outcome
{
    QString code; // "ok" for a token
    QString device;
    qsizetype servedMeanwhile = 0;
};

// Signs user in from this program's address while flood goes on.
Outcome signInAmid(TestClient &client, const RequestFlood &flood, const User &user, const QString &password,
                   bool proven)
{
    const qsizetype before = flood.answers().size();
    const TestClient::Reply reply = client.run(user.action, user.signIn(password, proven));
    const QJsonObject object = reply.object();
    return {object.contains("token") ? QStringLiteral("ok") : reply.errorCode(),
            object.value("device").toString(), flood.answers().size() - before};
}

// The manager of company, signed in once from here.
User manager(TestClient &client, const RegisteredCompany &company)
{
    User user{QStringLiteral("domain.login"), {{"user", company.email}}, {}};
    user.device =
        client.run(user.action, user.signIn(company.password, false)).object().value("device").toString();
    return user;
}

std::optional<User> subUser(TestService &service, TestClient &client, const RegisteredCompany &company,
                            const QString &email, const QString &password)
{
    TestClient managerClient(service.url(), company.token);
    const TestClient::Reply made = managerClient.run(
        "record.new",
        recordNewData("login", {{"user", email}, {"password", password}, {"roles", QJsonArray{"user"}}}));
    if (!made.object().contains("_id"))
        return std::nullopt;
    User user{QStringLiteral("domain.subuser.login"), {{"domain", company.domain}, {"user", email}}, {}};
    user.device = client.run(user.action, user.signIn(password, false)).object().value("device").toString();
    return user.device.isEmpty() ? std::nullopt : std::optional(user);
}

quint32 seedFromEnvironment()
{
    bool given = false;
    const quint32 seed = qEnvironmentVariable("CORVANA_SEED").toUInt(&given);
    return given ? seed : QRandomGenerator::global()->generate();
}

} // namespace

void ReturningUserTest::goesBeforeNewNames()
{
    TestService service([](Config &config) { strangersSetting(config, std::chrono::milliseconds(1)); });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    QVERIFY(company);
    TestClient client(service.url());
    User returning = manager(client, *company);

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
    flood.stop();
}

void ReturningUserTest::amidAttacks()
{
    const quint32 seed = seedFromEnvironment();
    const int steps =
        qEnvironmentVariableIsSet("CORVANA_STEPS") ? qEnvironmentVariableIntValue("CORVANA_STEPS") : 12;
    qInfo() << "seed" << seed << "steps" << steps << "(CORVANA_SEED, CORVANA_STEPS replay)";
    QRandomGenerator random(seed);
    // Addresses that failed count as failed for a minute, or are as good as new at once.
    const bool freshAddresses = random.bounded(2) == 1;
    TestService service([&](Config &config) {
        strangersSetting(config, freshAddresses ? std::chrono::milliseconds(1) : std::chrono::minutes(1));
    });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    const auto stranger = RegisteredCompany::create(service, "yabanci@example.com", "+905557654321");
    QVERIFY(company && stranger);
    TestClient client(service.url());
    const QString password = QStringLiteral("personel-parola");
    std::vector<User> users;
    for (const auto &made : {std::optional(manager(client, *company)),
                             subUser(service, client, *company, "personel-1@example.com", password),
                             subUser(service, client, *company, "personel-2@example.com", password)}) {
        QVERIFY2(made, "a sign-in hands out no proof");
        users.push_back(*made);
    }
    const auto passwordOf = [&](size_t user) { return user == 0 ? company->password : password; };
    const std::optional<User> strangersOwn =
        subUser(service, client, *stranger, "yabanci-personel@example.com", "yabanci-parola");
    QVERIFY(strangersOwn);

    // What strangers send, by weights that the steps change: new names, the company's names with
    // wrong passwords (and with the proof of their own account, or a made-up one), and their own
    // sub-user's right password with its proof.
    enum Kind { NewName, KnownName, KnownNameWithOtherProof, OwnUser, Kinds };
    std::array<int, Kinds> weights{4, 2, 1, 1};
    const auto strangersRequest = [&](int index, int n) {
        QRandomGenerator draw(seed ^ quint32(index * 7919 + n * 104729));
        int pick = int(draw.bounded(std::accumulate(weights.begin(), weights.end(), 0)));
        int kind = 0;
        while (pick >= weights[size_t(kind)])
            pick -= weights[size_t(kind++)];
        const User &target = users[draw.bounded(quint32(users.size()))];
        switch (Kind(kind)) {
        case NewName: {
            QJsonObject data = target.signIn("yanlis", false);
            data.insert("user", QStringLiteral("kimse-%1-%2@example.com").arg(index).arg(n));
            return RequestFlood::Request{QStringLiteral("wrong"), target.action, data};
        }
        case KnownName:
            return RequestFlood::Request{QStringLiteral("wrong"), target.action,
                                         target.signIn("yanlis", false)};
        case KnownNameWithOtherProof: {
            User posing = target;
            posing.device = draw.bounded(2) ? strangersOwn->device : QStringLiteral("1.AAAA");
            return RequestFlood::Request{QStringLiteral("wrong"), target.action,
                                         posing.signIn("yanlis", true)};
        }
        default:
            return RequestFlood::Request{QStringLiteral("own"), strangersOwn->action,
                                         strangersOwn->signIn("yabanci-parola", true)};
        }
    };
    RequestFlood flood(service.url(), loopbackAddresses(Strangers, 1), strangersRequest);
    QTRY_VERIFY_WITH_TIMEOUT(!flood.answers().isEmpty(), 60000);

    // Rules after every step: no stranger got in with a password it does not know, nor was kept out
    // of its own account; a returning user's sign-in went before the strangers' and said whether the
    // password was right; one without its proof said so too, or came when the ceiling of its account
    // or the deadline allowed.
    qsizetype checked = 0;
    const auto strangersRule = [&] {
        const QList<RequestFlood::Answer> &answers = flood.answers();
        for (; checked < answers.size(); ++checked) {
            const RequestFlood::Answer &answer = answers.at(checked);
            const QStringList allowed = answer.label == u"own"
                                            ? QStringList{"ok", "busy"}
                                            : QStringList{"S4", "too_many_attempts", "busy"};
            QVERIFY2(allowed.contains(answer.outcome),
                     qPrintable(answer.label + QStringLiteral(" answered ") + answer.outcome));
        }
    };
    for (int step = 0; step < steps; ++step) {
        const quint32 action = random.bounded(10);
        if (action < 2) {
            for (int &weight : weights)
                weight = int(random.bounded(4));
            weights[NewName] += 1;
            qInfo() << "step" << step << "strangers' weights" << weights[0] << weights[1] << weights[2]
                    << weights[3];
        } else {
            const size_t who = random.bounded(quint32(users.size()));
            const bool right = random.bounded(4) != 0;
            const bool proven = action < 8;
            const Outcome outcome = signInAmid(client, flood, users[who],
                                               right ? passwordOf(who) : QStringLiteral("yanlis"), proven);
            qInfo() << "step" << step << "user" << who << (right ? "right" : "wrong")
                    << (proven ? "proven" : "new place") << outcome.code << "strangers served meanwhile"
                    << outcome.servedMeanwhile;
            if (proven) {
                QCOMPARE(outcome.code, right ? "ok" : "S4");
                QVERIFY2(outcome.servedMeanwhile <= ServedMeanwhile, "waited behind the strangers");
            } else {
                const QStringList allowed{right ? "ok" : "S4", "too_many_attempts", "busy"};
                QVERIFY2(allowed.contains(outcome.code), qPrintable(outcome.code));
            }
            if (outcome.code == u"ok")
                users[who].device = outcome.device;
        }
        strangersRule();
        if (QTest::currentTestFailed())
            break;
    }
    flood.stop();
    QVERIFY2(!QTest::currentTestFailed(),
             qPrintable(QStringLiteral("replay with CORVANA_SEED=%1").arg(seed)));
}
