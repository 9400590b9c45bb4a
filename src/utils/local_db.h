#pragma once

#include "credential_protector.h"

#include <QJsonObject>
#include <QObject>
#include <QSettings>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// The preference store of this machine, and the gateway to the credentials of the last sign-in,
// which it keeps only in protected form under "current_user_data". Beside them it keeps, readable,
// who signed in (the e-mail and, for a sub-user, the company ID; never the password), so that the
// sign-in screens can offer them when the protected credentials cannot be read or used.
//
// Credential operations run one after another in the order they were asked for; a read always
// sees the last write (an in-memory copy answers it), and a clear wins over writes still on
// their way.
class LocalDB : public QObject
{
    Q_OBJECT
public:
    static inline const QString credentialsKey = QStringLiteral("current_user_data");
    static inline const QString signedInUserKey = QStringLiteral("signed_in_user");
    static inline const QString signedInDomainKey = QStringLiteral("signed_in_domain");

    // Who signed in last: the e-mail, and the company ID of a sub-user (empty for a manager).
    struct SignedIn
    {
        QString user;
        QString domain;
    };

    explicit LocalDB(std::unique_ptr<CredentialProtector> protector, QObject *parent = nullptr);
    ~LocalDB() override;

    // The program's store, with the protection of this platform.
    static LocalDB &instance();
    // Replaces the program's store by a new one, as the next start of the program opens it: nothing
    // of the credentials stays in memory, neither their copy nor the protection's key. For tests,
    // which start the program again within one process; nothing may be asked of the old one.
    static void reopen();

    // The key-value store itself (settings, sort orders, window sizes, calendar view).
    QSettings &store() { return m_store; }

    // Answers the stored credentials, or an empty object when none can be read, always from the
    // event loop; the answer is dropped when the context is gone by then.
    void getJson(QObject *context, std::function<void(const QJsonObject &)> answer);
    // Stores the credentials in protected form (without protection they are not stored), and who
    // they belong to in the clear. A "device" member (the service's proof of an earlier sign-in)
    // that the stored credentials of the same user hold stays when credentials have none.
    void setJson(const QJsonObject &credentials);
    // Who the stored credentials belong to, readable without the protection; empty when nobody.
    SignedIn signedIn() const;
    // Removes every key of the store and the protection's secret.
    void clear(QObject *context = nullptr, std::function<void()> done = {});
    // The same after a refused sign-in, except that the service's proof of an earlier sign-in from
    // here ("device") stays, with who it was issued to (no password): a mistyped password or a
    // sign-in held back for others' failures must not cost the owner that proof.
    void clearKeepingProof();

private:
    using Step = std::function<void(std::function<void()> next)>;

    void enqueue(Step step);
    void runNext();
    void readStored(std::function<void()> next);

    QSettings m_store;
    std::unique_ptr<CredentialProtector> m_protector;
    std::optional<QJsonObject> m_credentials;
    std::deque<Step> m_steps;
    bool m_running = false;
    int m_generation = 0; // counts clears, so that a write begun before one is dropped
};
