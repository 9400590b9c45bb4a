#pragma once

#include "registered_company.h"
#include "test_client.h"

#include <chrono>
#include <optional>
#include <QJsonObject>
#include <QString>
#include <vector>

class RequestFlood;
class TestService;
struct Config;

// What the returning-user tests share: users of a company with the proofs of their last sign-ins,
// and their sign-ins beside a stranger's flood.
namespace ReturningUsers {

// The strangers' answers that may come while a returning user's sign-in waits: those of the hashes
// on the workers and of one more each, of checks done but not yet answered, and of the other proven
// lanes' turns, at most two in five of the strangers' addresses (quiet, a few); without going first
// it waits for those of every address.
constexpr int Strangers = 80;
constexpr qsizetype ServedMeanwhile = 32;
inline const QString StrangersPassword = QStringLiteral("yabanci-parola");

// A service where hashes are the scarce thing, and each stranger's address is as good as new at
// every request (as from a new address each time); failedWindow: how long an address's failed
// sign-ins count.
void strangersSetting(Config &config, std::chrono::milliseconds failedWindow);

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
    QByteArray token;
};

// Signs user in from this program's address while flood goes on.
Outcome signInAmid(TestClient &client, const RequestFlood &flood, const User &user, const QString &password,
                   bool proven);
// The manager of company, signed in once from here.
User manager(TestClient &client, const RegisteredCompany &company);
// A new sub-user of company with password and roles, signed in once from here; its stored login
// record into login when given.
std::optional<User> subUser(TestService &service, TestClient &client, const RegisteredCompany &company,
                            const QString &email, const QString &password, QJsonObject *login = nullptr,
                            const QJsonArray &roles = QJsonArray{"user"});
// count companies of a stranger's own (managers with StrangersPassword), each signed in once from
// client; fewer when a registration fails.
std::vector<User> strangersCompanies(TestService &service, TestClient &client, int count);

quint32 seedFromEnvironment();

} // namespace ReturningUsers
