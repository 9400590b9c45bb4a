#pragma once

#include <QJsonObject>
#include <QString>

// Short numeric codes sent by SMS or e-mail (registration, password reset). Only a salted hash
// of a code is kept. The codes sent to one recipient live in one entry that the caller stores,
// {"codes": {requester: {"hash", "salt", "expires_at", "attempts"}}}, one code for each client
// address that asked for one (its next request replaces it), so that a request from elsewhere
// neither replaces nor spends the code someone else asked for. An address that asked while no new
// message could go is given a share of the newest code sent instead (share): every code reaches
// the recipient's phone or mailbox, so the one there is as good as a new one for its owner. An
// accepted code spends every code of the entry; codes that have run out are dropped whenever the
// entry changes, and beyond MaxCodes the one that runs out first.
//
// Only an address that holds a pending code of its own (asked for, or shared) may try codes, and
// then every pending code of the entry, maxAttempts times each: "attempts" counts each address's
// attempts at one code apart ({address: count}), so no address's wrong codes spend another's
// attempts, and the owner types whichever code reached them last. An address that never asked
// has nothing to try; an address's wrong codes across codes and recipients are bounded by the
// caller (AccountInput::requireCode).
namespace OneTimeCode {

enum class Check { Accepted, Wrong, Expired, Exhausted };

constexpr int MaxCodes = 64;

// A code of the given number of decimal digits from the system's secure generator.
QString make(int digits);

// Keeps code in entry as the one requester asked for, valid until expiresAt (milliseconds since
// the epoch), in place of requester's earlier one.
void add(QJsonObject &entry, const QString &requester, const QString &code, qint64 expiresAt, qint64 now);

// Gives asker a share of the newest pending code of entry (with attempts of its own) unless it
// holds a pending code already; false when no code is pending.
bool share(QJsonObject &entry, const QString &asker, qint64 now);

// Compares typed, from the client at address, with each pending code of entry that address may
// still try, in constant time. Counts the attempt at each of them in entry (the caller stores it
// again, also when the code is wrong) and spends the entry's codes when one is accepted. An entry
// without a pending code of address's own is Expired; one whose pending codes address may no
// longer try is Exhausted.
Check check(QJsonObject &entry, const QString &typed, const QString &address, qint64 now, int maxAttempts);

} // namespace OneTimeCode
