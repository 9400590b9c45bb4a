#pragma once

#include <optional>
#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

class StoreTransaction;

// Where the sign-in data lives in the record store, beside the companies' records but in
// collections that no client action can name:
//   - in the service's own domain: the managers by e-mail address and by phone number (both
//     unique across companies), the company IDs in use, and the codes sent by SMS or e-mail;
//   - in each company: the password hash of each "login" record, under the record's key.
namespace AccountDirectory {

inline const QString ServiceDomain = QStringLiteral("_accounts");

struct Manager
{
    QString domain;
    QString loginKey;
};

QString normalizedEmail(const QString &email);

std::optional<Manager> managerByEmail(StoreTransaction &tx, const QString &email);
std::optional<Manager> managerByPhone(StoreTransaction &tx, const QString &phone);
void addManager(StoreTransaction &tx, const Manager &manager, const QString &email, const QString &phone);

bool companyExists(StoreTransaction &tx, const QString &domain);
void addCompany(StoreTransaction &tx, const QString &domain);

// The company's "login" record whose "user" is email (compared trimmed and case-blind), other
// than the one with key exceptKey.
std::optional<QJsonObject> loginByUser(StoreTransaction &tx, const QString &domain, const QString &email,
                                       const QString &exceptKey = {});

// The keys of the company's logins whose "user_id" is employeeId.
QStringList loginsOfEmployee(StoreTransaction &tx, const QString &domain, const QString &employeeId);

QByteArray passwordHash(StoreTransaction &tx, const QString &domain, const QString &loginKey);
// Stores a new password, keeping the login's session number (RequestContext::endSessions
// raises it).
void setPassword(StoreTransaction &tx, const QString &domain, const QString &loginKey,
                 const QString &password);

// The session number of a login, kept beside its password hash and read once per signed-in
// request: tokens carry the number they were issued under and end when it is raised (password
// changed or reset, roles changed, employee made passive).
qint64 session(StoreTransaction &tx, const QString &domain, const QString &loginKey);
void endSessions(StoreTransaction &tx, const QString &domain, const QString &loginKey);

// A code entry (see OneTimeCode) kept in the service's domain under collection and key.
QJsonObject codeEntry(StoreTransaction &tx, const QString &collection, const QString &key);
void putCodeEntry(StoreTransaction &tx, const QString &collection, const QString &key,
                  const QJsonObject &entry);

} // namespace AccountDirectory
