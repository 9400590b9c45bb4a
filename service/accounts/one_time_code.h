#pragma once

#include <QJsonObject>
#include <QString>

// Short numeric codes sent by SMS or e-mail (registration, password reset). Only a salted hash
// of a code is kept, in an entry {"hash", "salt", "expires_at", "attempts"} that the caller
// stores; a used code is spent and matches nothing afterwards. "attempts" counts the attempts of
// each client address apart ({address: count}): each address has its own maxAttempts, all of
// them together maxWrong wrong ones (then the code is void), and at most MaxGuessers addresses try
// one code (the entry stays small).
namespace OneTimeCode {

enum class Check { Accepted, Wrong, Expired, Exhausted };

constexpr int MaxGuessers = 64;

// A code of the given number of decimal digits from the system's secure generator.
QString make(int digits);

// The entry to store for code, valid until expiresAt (milliseconds since the epoch).
QJsonObject seal(const QString &code, qint64 expiresAt);

// Compares typed, from the client at address, with the entry's code in constant time. Counts
// the attempt in entry (the caller stores it again, also when the code is wrong) and spends the
// entry when it is accepted. A spent, expired or missing entry is Expired; one that address has
// tried maxAttempts times, that was given maxWrong wrong codes in all, or that MaxGuessers other
// addresses have tried, is Exhausted.
Check check(QJsonObject &entry, const QString &typed, const QString &address, qint64 now, int maxAttempts,
            int maxWrong);

} // namespace OneTimeCode
