/*
 * Reads and writes the sign-in data through the caller's StoreTransaction; nothing here commits.
 * Manager lookups by e-mail and phone, the company IDs in use and code entries live in the
 * service's own domain. Password hashes and session numbers live in each company, under the
 * login's key. Logins themselves are found by scanning the company's "login" records in slices, so
 * their cost grows with the number of logins.
 */
#include "accounts/account_directory.h"

#include "accounts/password_hasher.h"
#include "store/record_store.h"

#include <functional>
#include <QJsonArray>

namespace AccountDirectory {

namespace {

const QString ManagerEmails = QStringLiteral("manager_emails");
const QString ManagerPhones = QStringLiteral("manager_phones");
const QString Companies = QStringLiteral("companies");
const QString LoginSecrets = QStringLiteral("login_secrets");

std::optional<Manager> managerAt(StoreTransaction &tx, const QString &collection, const QString &key)
{
    // An empty key, as from an address that trims to nothing, is never looked up and gives no
    // manager.
    if (key.isEmpty())
        return std::nullopt;
    const std::optional<QJsonObject> entry = tx.get({ServiceDomain, collection, key});
    if (!entry)
        return std::nullopt;
    return Manager{entry->value("domain").toString(), entry->value("login").toString()};
}

// The first of the company's logins that satisfies test, reading them in slices.
std::optional<QJsonObject> firstLogin(StoreTransaction &tx, const QString &domain,
                                      const std::function<bool(const QJsonObject &)> &test)
{
    // after is the sequence number of the last record tested. Each select resumes past it, 500
    // records at a time, so the scan continues where the previous slice stopped.
    qint64 after = 0;
    for (;;) {
        const RecordSlice slice = tx.select(domain, QStringLiteral("login"), nullptr, after, 500);
        for (const StoredRecord &login : slice.records) {
            if (test(login.document))
                return login.document;
            after = login.seq;
        }
        // The scan ends only on a match or a slice with nothing more, so a test that never answers
        // true reads every login.
        if (!slice.hasMore)
            return std::nullopt;
    }
}

} // namespace

QString normalizedEmail(const QString &email)
{
    return email.trimmed().toLower();
}

std::optional<Manager> managerByEmail(StoreTransaction &tx, const QString &email)
{
    return managerAt(tx, ManagerEmails, normalizedEmail(email));
}

std::optional<Manager> managerByPhone(StoreTransaction &tx, const QString &phone)
{
    return managerAt(tx, ManagerPhones, phone.trimmed());
}

void addManager(StoreTransaction &tx, const Manager &manager, const QString &email, const QString &phone)
{
    const QJsonObject entry{{"domain", manager.domain}, {"login", manager.loginKey}};
    // Both entries hold the same domain and login key. The e-mail is stored normalized and the
    // phone trimmed, matching how managerByEmail and managerByPhone form their keys.
    tx.put({ServiceDomain, ManagerEmails, normalizedEmail(email)}, entry);
    tx.put({ServiceDomain, ManagerPhones, phone.trimmed()}, entry);
}

bool companyExists(StoreTransaction &tx, const QString &domain)
{
    return tx.get({ServiceDomain, Companies, domain}).has_value();
}

void addCompany(StoreTransaction &tx, const QString &domain)
{
    tx.put({ServiceDomain, Companies, domain}, QJsonObject{{"domain", domain}});
}

std::optional<QJsonObject> loginByUser(StoreTransaction &tx, const QString &domain, const QString &email,
                                       const QString &exceptKey)
{
    const QString wanted = normalizedEmail(email);
    // An empty address matches nothing, rather than every login whose "user" is blank.
    if (wanted.isEmpty())
        return std::nullopt;
    return firstLogin(tx, domain, [&](const QJsonObject &login) {
        return normalizedEmail(login.value("user").toString()) == wanted &&
               login.value("_key").toString() != exceptKey;
    });
}

QStringList loginsOfEmployee(StoreTransaction &tx, const QString &domain, const QString &employeeId)
{
    QStringList keys;
    // The test always answers false so that firstLogin visits every login, collecting matching
    // keys along the way; its returned optional is ignored.
    firstLogin(tx, domain, [&](const QJsonObject &login) {
        if (login.value("user_id").toString() == employeeId)
            keys.append(login.value("_key").toString());
        return false;
    });
    return keys;
}

QByteArray passwordHash(StoreTransaction &tx, const QString &domain, const QString &loginKey)
{
    const std::optional<QJsonObject> secret = tx.get({domain, LoginSecrets, loginKey});
    // A login with no secret entry gives an empty hash.
    return secret ? secret->value("hash").toString().toLatin1() : QByteArray();
}

void setPassword(StoreTransaction &tx, const QString &domain, const QString &loginKey,
                 const QString &password)
{
    // The current session number is read and written back beside the new hash, so the password
    // change alone ends no tokens. A login without a secret starts at 0.
    tx.put({domain, LoginSecrets, loginKey},
           QJsonObject{{"hash", QString::fromLatin1(PasswordHasher::hash(password))},
                       {"session", session(tx, domain, loginKey)}});
}

qint64 session(StoreTransaction &tx, const QString &domain, const QString &loginKey)
{
    const std::optional<QJsonObject> secret = tx.get({domain, LoginSecrets, loginKey});
    return secret ? secret->value("session").toInteger() : 0;
}

void endSessions(StoreTransaction &tx, const QString &domain, const QString &loginKey)
{
    const std::optional<QJsonObject> secret = tx.get({domain, LoginSecrets, loginKey});
    if (!secret)
        return;
    QJsonObject raised = *secret;
    // Raising the number by one ends every token issued under the old one. A login without a
    // secret has nothing to raise, so nothing is written.
    raised.insert("session", secret->value("session").toInteger() + 1);
    tx.put({domain, LoginSecrets, loginKey}, raised);
}

QJsonObject codeEntry(StoreTransaction &tx, const QString &collection, const QString &key)
{
    // A missing entry reads as an empty object, so callers need no separate absent case.
    return tx.get({ServiceDomain, collection, key}).value_or(QJsonObject());
}

void putCodeEntry(StoreTransaction &tx, const QString &collection, const QString &key,
                  const QJsonObject &entry)
{
    tx.put({ServiceDomain, collection, key}, entry);
}

} // namespace AccountDirectory
