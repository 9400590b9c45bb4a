#pragma once

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

// Turns the stored sign-in credentials into bytes that only the signed-in operating-system user
// can turn back, and back again. Every operation answers through its callback, possibly later;
// an empty answer means the protection is unavailable or the bytes cannot be opened.
class CredentialProtector
{
public:
    using Answer = std::function<void(std::optional<QByteArray>)>;

    virtual ~CredentialProtector() = default;

    virtual void protect(const QByteArray &plain, Answer answer) = 0;
    virtual void unprotect(const QByteArray &sealed, Answer answer) = 0;
    // Forgets whatever secret the protection keeps, so that earlier sealed bytes stay closed.
    virtual void forget(std::function<void()> done) = 0;
};

// The protection of this platform: the user-bound data protection on Windows, a key in the
// keyring elsewhere.
std::unique_ptr<CredentialProtector> createCredentialProtector();
