#pragma once

#include <QJsonObject>
#include <QString>

// Short numeric codes sent by SMS or e-mail (registration, password reset). Only a salted hash
// of a code is kept, in an entry {"hash", "salt", "expires_at", "attempts"} that the caller
// stores; a used code is spent and matches nothing afterwards.
namespace OneTimeCode {

enum class Check { Accepted, Wrong, Expired, Exhausted };

// A code of the given number of decimal digits from the system's secure generator.
QString make(int digits);

// The entry to store for code, valid until expiresAt (milliseconds since the epoch).
QJsonObject seal(const QString &code, qint64 expiresAt);

// Compares typed with the entry's code in constant time. Counts the attempt in entry (the
// caller stores it again, also when the code is wrong) and spends the entry when it is accepted.
// A spent, expired or missing entry is Expired; one that has used up maxAttempts is Exhausted.
Check check(QJsonObject &entry, const QString &typed, qint64 now, int maxAttempts);

} // namespace OneTimeCode
