#pragma once

#include "protocol/principal.h"

#include <chrono>
#include <optional>
#include <QByteArray>
#include <QDateTime>
#include <QString>

// Sign-in tokens: JSON Web Tokens signed with HS256 under a secret that is generated at the
// first start and kept, readable by its owner only, in the data folder (or, for instances that
// share a database, in that database). Claims: "user", "domain",
// "sn" (the login's session number), "iat" and "exp" (seconds). Nothing but HS256 is accepted,
// only in canonical Base64url, and the expiry is checked.
class TokenService
{
public:
    // Reads the secret from dataDir, creating it when missing. Throws ServiceError on failure.
    explicit TokenService(const QString &dataDir);
    // Signs with secret (SecretSize random bytes).
    explicit TokenService(QByteArray secret);

    static constexpr int SecretSize = 32;

    QByteArray issue(const Principal &principal,
                     std::chrono::seconds lifetime = std::chrono::hours(24 * 30)) const;
    // The caller named by a valid, unexpired token, and when that token expires.
    struct Verified
    {
        Principal principal;
        QDateTime expiry;
    };

    // The caller named by a valid, unexpired token; nothing otherwise.
    std::optional<Principal> verify(const QByteArray &token) const;
    // The same with the token's expiry; nothing for a token verify refuses.
    std::optional<Verified> verifyWithExpiry(const QByteArray &token) const;

    static QString secretFileName() { return QStringLiteral("token.key"); }

    // A device's proof that account (the name a sign-in typed: see the sign-in actions) signed in
    // from it as the login with key loginKey in its session number session: handed out with each
    // successful sign-in and sent with the next ones, so that those go before strangers' (see
    // PasswordTurns). It opens nothing by itself: the password is checked as always. It ends with
    // the session it was earned in (a new password, a reset, other roles, an archived login or
    // employee raise the number), and its check compares with what a sign-in reads anyway, so it
    // tells nobody whether account exists.
    struct ProofHolder
    {
        QString account;
        QString loginKey; // empty: no login of that name
        qint64 session = 0;
    };
    QByteArray issueDeviceProof(const ProofHolder &holder) const;
    // Whether proof was issued for holder within lifetime (on the program's clock).
    bool provesDevice(const QByteArray &proof, const ProofHolder &holder,
                      std::chrono::seconds lifetime) const;

private:
    QByteArray sign(const QByteArray &signingInput) const;
    QByteArray deviceProofSignature(const ProofHolder &holder, const QByteArray &issued) const;

    QByteArray m_secret;
};
