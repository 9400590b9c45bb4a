#pragma once

#include <QByteArray>
#include <QString>

// Passwords are kept only as Argon2id hashes (libsodium's crypto_pwhash, in its self-describing
// text form with the salt and the cost parameters). Inside a PasswordWork::Scope both hand the
// work to that request's PasswordWork, which has it done on a worker thread.
namespace PasswordHasher {

// The cost of the hashes made from now on (Config::passwordHashPasses, passwordHashMemory).
void setCost(unsigned long long passes, size_t memory);

// Throws ServiceError "internal" when the hash cannot be computed (out of memory).
QByteArray hash(const QString &password);

// Whether hash is one that verify() checks against (a stored Argon2id hash).
bool isUsable(const QByteArray &hash);

// Compares in constant time. An empty or malformed hash matches nothing; the work done for it
// is the same as for a real one (a check against a hash of the cost set now), so the time of a
// sign-in does not tell whether the user exists.
bool verify(const QByteArray &hash, const QString &password);

} // namespace PasswordHasher
