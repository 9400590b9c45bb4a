#pragma once

#include <QJsonObject>
#include <QString>

// Short numeric codes sent by SMS or e-mail (registration, password reset). Only a salted hash
// of a code is kept. The codes sent to one recipient live in one entry that the caller stores,
// {"codes": {requester: {"hash", "salt", "expires_at", "attempts"}}}, one code for each client
// address that asked for one (its next request replaces it), so that a request from elsewhere
// neither replaces nor spends the code someone else asked for. An accepted code spends every code
// of the entry; codes that have run out are dropped whenever the entry changes.
//
// "attempts" counts the attempts at one code of each client address apart ({address: count}):
// each address has maxAttempts at each code, and the addresses that did not ask for it may give
// it maxWrong − maxAttempts wrong codes together, so that the address that asked keeps its own
// attempts whatever the others give (at most maxWrong wrong codes in all), and at most MaxGuessers
// addresses try one code (the entry stays small).
namespace OneTimeCode {

enum class Check { Accepted, Wrong, Expired, Exhausted };

constexpr int MaxGuessers = 64;

// A code of the given number of decimal digits from the system's secure generator.
QString make(int digits);

// Keeps code in entry as the one requester asked for, valid until expiresAt (milliseconds since
// the epoch), in place of requester's earlier one.
void add(QJsonObject &entry, const QString &requester, const QString &code, qint64 expiresAt, qint64 now);

// Compares typed, from the client at address, with each pending code of entry that address may
// still try, in constant time. Counts the attempt at each of them in entry (the caller stores it
// again, also when the code is wrong) and spends the entry's codes when one is accepted. An entry
// without a pending code is Expired; one whose pending codes address may no longer try is
// Exhausted.
Check check(QJsonObject &entry, const QString &typed, const QString &address, qint64 now, int maxAttempts,
            int maxWrong);

} // namespace OneTimeCode
