#pragma once

#include "credential_protector.h"

#include <QObject>
#include <QString>

namespace QKeychain {
class Job;
}

// Seals the credentials with libsodium's secretbox under a random key kept in the operating
// system's keyring (Secret Service on Linux). Without a keyring nothing can be sealed.
class KeyringCredentialProtector : public QObject, public CredentialProtector
{
    Q_OBJECT
public:
    static inline const QString keyringService = QStringLiteral("Corvana");
    static inline const QString keyringKey = QStringLiteral("credentials_key");

    explicit KeyringCredentialProtector(QObject *parent = nullptr);
    ~KeyringCredentialProtector() override;

    void protect(const QByteArray &plain, Answer answer) override;
    void unprotect(const QByteArray &sealed, Answer answer) override;
    void forget(std::function<void()> done) override;

private:
    using KeyAnswer = std::function<void(bool available)>;

    // Makes m_key hold the key, reading it from the keyring or, when allowed, creating it there.
    void withKey(bool createMissing, KeyAnswer answer);
    void createKey(KeyAnswer answer);
    void setKey(const QByteArray &key);
    void wipeKey();
    void reportUnavailable(const QKeychain::Job *job);

    QByteArray m_key;
    bool m_unavailableReported = false;
};
