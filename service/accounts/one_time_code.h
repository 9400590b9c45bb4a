#pragma once

#include <QJsonObject>
#include <QString>

// Short numeric codes sent by SMS or e-mail (registration, password reset). Only a salted hash
// of a code is kept. The codes sent to one recipient live in one entry that the caller stores,
// {"codes": [{"hash", "salt", "expires_at", "via"}, …]}, oldest first ("via": the way it was sent,
// "sms" or "email"); codes that have run out are
// dropped whenever a code is added.
//
// Every code reaches the recipient's phone or mailbox, whoever asked for it, so the newest one is
// its owner's to use from any address: a stranger's request does not keep the owner from it, and
// a stranger's wrong codes do not spend it. Wrong codes are bounded by the caller, per client
// address and per recipient. An older code still pending has been replaced: it lets nobody in.
namespace OneTimeCode {

enum class Check { Accepted, Replaced, Wrong, Expired };

// A code of the given number of decimal digits from the system's secure generator.
QString make(int digits);

// Keeps code, sent by way of via, in entry as its newest, valid until expiresAt (milliseconds since
// the epoch).
void add(QJsonObject &entry, const QString &code, qint64 expiresAt, qint64 now, const QString &via);

// When the newest code of entry runs out, when it went by way of via; 0 when no code is pending or
// the newest went another way (or was kept by an earlier release, which did not note the way).
qint64 newestExpiry(const QJsonObject &entry, qint64 now, const QString &via);

// Compares typed with each pending code of entry, in constant time. The newest accepts it and
// spends the entry's codes (the caller stores the entry again); an older one answers Replaced. An
// entry without a pending code is Expired.
Check check(QJsonObject &entry, const QString &typed, qint64 now);

} // namespace OneTimeCode
