#include "returning_user_test.h"

#include "outbox_reader.h"
#include "request_flood.h"
#include "returning_user_steps.h"
#include "test_service.h"

#include <array>
#include <numeric>
#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

namespace {

// Failed sign-ins of one account from all addresses within the hour, beyond which only a proof of
// it, or an address that has not failed at it, is heard.
constexpr int AccountFailures = 2;

// An account of the company as the test knows it.
struct Owner
{
    ReturningUsers::User user; // its device: the proof of its last sign-in from here, or none
    QString password;
    QStringList live;  // the proofs handed out since its password, roles and session were last changed
    QStringList ended; // the proofs that a reset, a new password, other roles or archiving ended
    QJsonObject login; // a sub-user's stored login record; empty for the manager
    bool archived = false;

    void signedIn(const QString &device)
    {
        live << device;
        user.device = device;
    }
    void endProofs()
    {
        ended << live;
        live.clear();
        user.device.clear();
    }
};

// Stores owner's login again with changes, as the admin; answers whether it was stored. A new
// password's hash takes its turn beside the strangers' new names, which may outlast the request's
// deadline ("busy": nothing was stored): then it is asked again.
bool saveLogin(TestClient &admin, Owner &owner, const QJsonObject &changes)
{
    QJsonObject record = owner.login;
    for (auto it = changes.begin(); it != changes.end(); ++it)
        record.insert(it.key(), it.value());
    for (int attempt = 0; attempt < 5; ++attempt) {
        const TestClient::Reply reply = admin.run("record.new", recordNewData("login", record));
        if (reply.object().contains("_rev")) {
            owner.login = reply.object();
            return true;
        }
        qWarning() << "the login was not stored:" << reply.status << reply.body;
        if (reply.errorCode() != u"busy")
            return false;
    }
    return false;
}

// Resets the manager's password to password through the code the outbox received.
bool resetPassword(TestService &service, TestClient &client, const RegisteredCompany &company,
                   const QString &password)
{
    if (client.run("domain.forgot_password", company.resetRequest()).body != "true")
        return false;
    const QString code = OutboxReader(service.dataDir()).codeSentTo(company.email, 6);
    return client
               .run("domain.reset_password",
                    {{"type", "email"}, {"code", code}, {"email", company.email}, {"new_password", password}})
               .body == "true";
}

} // namespace

void ReturningUserTest::amidAttacks()
{
    using namespace ReturningUsers;
    const quint32 seed = seedFromEnvironment();
    const int steps =
        qEnvironmentVariableIsSet("CORVANA_STEPS") ? qEnvironmentVariableIntValue("CORVANA_STEPS") : 16;
    qInfo() << "seed" << seed << "steps" << steps << "(CORVANA_SEED, CORVANA_STEPS replay)";
    QRandomGenerator random(seed);
    // Addresses that failed count as failed for a minute, or are as good as new at once.
    const bool freshAddresses = random.bounded(2) == 1;
    TestService service([&](Config &config) {
        strangersSetting(config, freshAddresses ? std::chrono::milliseconds(1) : std::chrono::minutes(1));
        config.accounts.accountFailures = AccountFailures;
        config.accounts.messagesPerClient = 1000;
        config.accounts.resetMessagesPerAccount = 1000;
        config.accounts.accountResetMessages = 1000;
    });
    const auto company = RegisteredCompany::create(service, "patron@example.com", "+905551234567");
    const auto stranger = RegisteredCompany::create(service, "yabanci@example.com", "+905557654321");
    QVERIFY(company && stranger);
    TestClient client(service.url());
    // A manager of the company that no step changes, who changes the others' logins.
    const std::optional<User> adminUser = subUser(service, client, *company, "yonetici@example.com",
                                                  "yonetici-parola", nullptr, QJsonArray{"manager"});
    QVERIFY(adminUser);
    TestClient admin(service.url(), client.run(adminUser->action, adminUser->signIn("yonetici-parola", false))
                                        .object()
                                        .value("token")
                                        .toString()
                                        .toUtf8());
    std::vector<Owner> owners(3);
    owners[0].user = manager(client, *company);
    owners[0].password = company->password;
    for (size_t n = 1; n < owners.size(); ++n) {
        owners[n].password = QStringLiteral("personel-parola");
        const std::optional<User> made =
            subUser(service, client, *company, QStringLiteral("personel-%1@example.com").arg(n),
                    owners[n].password, &owners[n].login);
        QVERIFY2(made, "a sign-in hands out no proof");
        owners[n].user = *made;
    }
    for (Owner &owner : owners)
        owner.signedIn(owner.user.device);
    const std::optional<User> strangersOwn =
        subUser(service, client, *stranger, "yabanci-personel@example.com", StrangersPassword);
    QVERIFY(strangersOwn);
    const std::vector<User> strangersCompanies =
        ReturningUsers::strangersCompanies(service, client, 1 + int(random.bounded(6)));
    qInfo() << "fresh addresses" << freshAddresses << "strangers' companies" << strangersCompanies.size();

    // What strangers send, by weights that the steps change: new names, the company's names with
    // wrong passwords (and with the proof of their own account, or a made-up one), their own
    // sub-user's and their own companies' managers' right passwords with their proofs.
    enum Kind { NewName, KnownName, KnownNameWithOtherProof, OwnUser, OwnCompany, Kinds };
    std::array<int, Kinds> weights{4, 2, 1, 1, 2};
    const auto strangersRequest = [&](int index, int n) {
        QRandomGenerator draw(seed ^ quint32(index * 7919 + n * 104729));
        int pick = int(draw.bounded(std::accumulate(weights.begin(), weights.end(), 0)));
        int kind = 0;
        while (pick >= weights[size_t(kind)])
            pick -= weights[size_t(kind++)];
        const quint32 who = draw.bounded(quint32(owners.size()));
        const User &target = owners[who].user;
        const QString guess = QStringLiteral("wrong:%1").arg(who);
        switch (Kind(kind)) {
        case NewName: {
            QJsonObject data = target.signIn("yanlis", false);
            data.insert("user", QStringLiteral("kimse-%1-%2@example.com").arg(index).arg(n));
            return RequestFlood::Request{QStringLiteral("new"), target.action, data};
        }
        case KnownName:
            return RequestFlood::Request{guess, target.action, target.signIn("yanlis", false)};
        case KnownNameWithOtherProof: {
            User posing = target;
            posing.device = draw.bounded(2) ? strangersOwn->device : QStringLiteral("1.AAAA");
            return RequestFlood::Request{guess, target.action, posing.signIn("yanlis", true)};
        }
        case OwnUser:
            return RequestFlood::Request{QStringLiteral("own"), strangersOwn->action,
                                         strangersOwn->signIn(StrangersPassword, true)};
        default: {
            const User &own = strangersCompanies[draw.bounded(quint32(strangersCompanies.size()))];
            return RequestFlood::Request{QStringLiteral("own"), own.action,
                                         own.signIn(StrangersPassword, true)};
        }
        }
    };
    RequestFlood flood(service.url(), loopbackAddresses(Strangers, 1), strangersRequest);
    QTRY_VERIFY_WITH_TIMEOUT(!flood.answers().isEmpty(), 60000);

    // Rules after every step: no stranger got in with a password it does not know, nor was kept out
    // of its own accounts, and the wrong passwords checked at an account stay under its ceiling (and
    // one each from the addresses that had not failed at it, and those on their way meanwhile).
    qsizetype checked = 0;
    std::vector<int> guessesChecked(owners.size());
    const auto strangersRule = [&] {
        const QList<RequestFlood::Answer> &answers = flood.answers();
        for (; checked < answers.size(); ++checked) {
            const RequestFlood::Answer &answer = answers.at(checked);
            const QStringList allowed = answer.label == u"own"
                                            ? QStringList{"ok", "busy"}
                                            : QStringList{"S4", "too_many_attempts", "busy"};
            QVERIFY2(allowed.contains(answer.outcome),
                     qPrintable(answer.label + QStringLiteral(" answered ") + answer.outcome));
            if (answer.label.startsWith(u"wrong:") && answer.outcome == u"S4")
                ++guessesChecked[answer.label.mid(6).toUInt()];
        }
        for (size_t who = 0; who < owners.size(); ++who)
            QVERIFY2(
                guessesChecked[who] <= AccountFailures + 2 * Strangers,
                qPrintable(
                    QStringLiteral("%1 guesses checked at account %2").arg(guessesChecked[who]).arg(who)));
    };
    // A sign-in of owner; with its proof: checked before the strangers' and right or wrong as typed.
    const auto signIn = [&](Owner &owner, const QString &password, bool proven) {
        const Outcome outcome = signInAmid(client, flood, owner.user, password, proven);
        qInfo() << "  " << (password == owner.password ? "right" : "wrong")
                << (proven ? "proven" : "new place") << outcome.code << "strangers served meanwhile"
                << outcome.servedMeanwhile;
        if (proven) {
            QCOMPARE(outcome.code, password == owner.password ? "ok" : "S4");
            QVERIFY2(outcome.servedMeanwhile <= ServedMeanwhile, "waited behind the strangers");
        } else {
            const QStringList allowed{password == owner.password ? "ok" : "S4", "too_many_attempts", "busy"};
            QVERIFY2(allowed.contains(outcome.code), qPrintable(outcome.code));
        }
        if (outcome.code == u"ok")
            owner.signedIn(outcome.device);
    };
    for (int step = 0; step < steps && !QTest::currentTestFailed(); ++step) {
        const quint32 action = random.bounded(20);
        // The manager for a reset, a sub-user for a change of its login, anyone otherwise.
        const size_t who = action == 11                 ? 0
                           : action < 15 && action > 11 ? 1 + random.bounded(quint32(owners.size() - 1))
                                                        : random.bounded(quint32(owners.size()));
        Owner &owner = owners[who];
        if (action < 2) {
            for (int &weight : weights)
                weight = int(random.bounded(4));
            weights[NewName] += 1;
            qInfo() << "step" << step << "strangers' weights" << weights[0] << weights[1] << weights[2]
                    << weights[3] << weights[4];
        } else if (action < 11 && !owner.archived) {
            // From a program holding its proof when there is one, often; mistyped once, at times.
            const bool proven = !owner.user.device.isEmpty() && random.bounded(4) != 0;
            const bool mistyped = random.bounded(4) == 0;
            qInfo() << "step" << step << "user" << who << "signs in" << (mistyped ? "after a mistake" : "");
            if (mistyped)
                signIn(owner, QStringLiteral("yanlis"), proven);
            signIn(owner, random.bounded(5) != 0 ? owner.password : QStringLiteral("yanlis"), proven);
        } else if (action == 11) {
            owner.password = QStringLiteral("yeni-parola-%1").arg(step);
            qInfo() << "step" << step << "the manager's password reset";
            QVERIFY(resetPassword(service, client, *company, owner.password));
            owner.endProofs();
        } else if (action > 11 && action < 15) {
            const quint32 change = action - 12; // a new password, other roles, archived or restored
            qInfo() << "step" << step << "user" << who << "login changed" << change << owner.archived;
            if (change == 0)
                owner.password = QStringLiteral("yeni-parola-%1").arg(step);
            const QJsonObject changes = change == 0 ? QJsonObject{{"password", owner.password}}
                                        : change == 1
                                            ? QJsonObject{{"roles", owner.login["roles"].toArray().size() > 1
                                                                        ? QJsonArray{"user"}
                                                                        : QJsonArray{"user", "employees"}}}
                                            : QJsonObject{{"archived", !owner.archived}};
            QVERIFY(saveLogin(admin, owner, changes));
            owner.archived = change == 2 ? !owner.archived : owner.archived;
            if (change < 2 || owner.archived)
                owner.endProofs();
        } else if (!owner.ended.isEmpty()) {
            // An ended proof, when its account is over its ceiling and this address has failed at it
            // (with the live proof, when there is one, so as not to wait behind the strangers), is
            // refused as none would be, whatever the password.
            qInfo() << "step" << step << "user" << who << "sends an ended proof";
            bool failedHere = false;
            for (int i = 0; i < AccountFailures; ++i) {
                const Outcome failure = signInAmid(client, flood, owner.user, QStringLiteral("yanlis"),
                                                   !owner.user.device.isEmpty());
                qInfo() << "   wrong" << failure.code;
                failedHere = failedHere || failure.code == u"S4" || failure.code == u"too_many_attempts";
            }
            User holder = owner.user;
            holder.device = owner.ended.at(random.bounded(quint32(owner.ended.size())));
            const Outcome outcome = signInAmid(client, flood, holder, owner.password, true);
            qInfo() << "   ended proof" << outcome.code;
            // Wrong ones answered "busy" were not checked: then this address may still be heard once.
            QStringList allowed{"too_many_attempts", "busy"};
            if (!failedHere)
                allowed << (owner.archived ? "user_passive" : "ok");
            QVERIFY2(allowed.contains(outcome.code),
                     qPrintable(QStringLiteral("an ended proof answered ") + outcome.code));
            if (outcome.code == u"ok")
                owner.signedIn(outcome.device);
        }
        strangersRule();
    }
    flood.stop();
    QVERIFY2(!QTest::currentTestFailed(),
             qPrintable(QStringLiteral("replay with CORVANA_SEED=%1").arg(seed)));
}
