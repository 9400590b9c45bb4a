#include "accounts/code_guesses.h"

#include "accounts/account_directory.h"
#include "accounts/account_limits.h"
#include "protocol/service_error.h"
#include "store/record_store.h"
#include "tally_store.h"

namespace CodeGuesses {

namespace {

// Counts over wrongCodeWindow: the wrong codes of each address at any code, at each recipient
// from all addresses, and at each recipient from requests with its device proof.
const QString WrongCodes = QStringLiteral("wrong-codes");
const QString WrongCodesAtRecipient = QStringLiteral("wrong-codes-recipient");
const QString ProvenWrongCodes = QStringLiteral("wrong-codes-proven");
// Marks kept until wrongCodeBar after a window of a recipient's wrong codes ended (their
// waitEndsAt): the window of the recipient in which an address gave its last wrong code there
// (key: recipient and address), and each window in which a recipient was locked (key: recipient
// and the window's end).
const QString LastWrongCode = QStringLiteral("wrong-codes-last");
const QString LockedWindow = QStringLiteral("wrong-codes-locked");
// Until when an address is refused at a recipient's codes (key: recipient and address).
const QString Barred = QStringLiteral("wrong-codes-barred");
// The operator's lifts, in the store: {"lifted_at"} per recipient.
const QString Lifts = QStringLiteral("code_lifts");

[[noreturn]] void locked()
{
    throw ServiceError(ErrorCode::CodeLocked, QStringLiteral("too many wrong codes; try again later"));
}

QString pairOf(const QString &recipient, const QString &address)
{
    return recipient + u' ' + address;
}

// Forgets the recipient's wrong codes when the operator lifted its lock after they began.
void applyLift(TallyStore &tallies, StoreTransaction &tx, const AccountLimits &limits,
               const QString &recipient, qint64 now)
{
    const std::optional<QJsonObject> lift = tx.get({AccountDirectory::ServiceDomain, Lifts, recipient});
    if (!lift)
        return;
    const qint64 liftedAt = lift->value("lifted_at").toInteger();
    const qint64 window = limits.wrongCodeWindow.count();
    for (const QString &scope : {WrongCodesAtRecipient, ProvenWrongCodes}) {
        const TallyStore::Tally tally = tallies.read(scope, recipient, now);
        if (tally.count > 0 && liftedAt >= tally.windowEndsAt - window)
            tallies.forget(scope, recipient);
    }
}

// Whether the address of pair gave its last wrong code at recipient in a window in which the
// recipient was locked: one of the pool that locked it.
bool helpedLock(TallyStore &tallies, const AccountLimits &limits, const QString &recipient,
                const QString &pair, qint64 now)
{
    const qint64 bar = std::chrono::milliseconds(limits.wrongCodeBar).count();
    const qint64 kept = tallies.read(LastWrongCode, pair, now).waitEndsAt;
    return kept > now &&
           tallies.read(LockedWindow, recipient + u' ' + QString::number(kept - bar), now).waitEndsAt > now;
}

} // namespace

void admit(TallyStore &tallies, StoreTransaction &tx, const AccountLimits &limits, const QString &recipient,
           const Asker &asker, qint64 now)
{
    applyLift(tallies, tx, limits, recipient, now);
    if (asker.proven) {
        if (tallies.read(ProvenWrongCodes, recipient, now).count >= limits.wrongCodesPerClient)
            locked();
        return;
    }
    const QString pair = pairOf(recipient, asker.address);
    if (tallies.read(Barred, pair, now).waitEndsAt > now ||
        helpedLock(tallies, limits, recipient, pair, now)) {
        // Each try keeps it barred for wrongCodeBar more.
        tallies.holdBack(Barred, pair, now + std::chrono::milliseconds(limits.wrongCodeBar).count());
        locked();
    }
    if (wrongCodesOf(tallies, asker.address, now) >= limits.wrongCodesPerClient ||
        tallies.read(WrongCodesAtRecipient, recipient, now).count >= limits.wrongCodesPerRecipient)
        locked();
}

void countWrong(TallyStore &tallies, const AccountLimits &limits, const QString &recipient,
                const Asker &asker, qint64 now)
{
    if (asker.proven) {
        tallies.count(ProvenWrongCodes, recipient, now, limits.wrongCodeWindow);
        return;
    }
    const qint64 bar = std::chrono::milliseconds(limits.wrongCodeBar).count();
    tallies.count(WrongCodes, asker.address, now, limits.wrongCodeWindow);
    const TallyStore::Tally atRecipient =
        tallies.count(WrongCodesAtRecipient, recipient, now, limits.wrongCodeWindow);
    const qint64 kept = atRecipient.windowEndsAt + bar;
    tallies.holdBack(LastWrongCode, pairOf(recipient, asker.address), kept);
    if (atRecipient.count >= limits.wrongCodesPerRecipient)
        tallies.holdBack(LockedWindow, recipient + u' ' + QString::number(atRecipient.windowEndsAt), kept);
}

int wrongCodesOf(TallyStore &tallies, const QString &address, qint64 now)
{
    return tallies.read(WrongCodes, address, now).count;
}

void lift(StoreTransaction &tx, const QString &recipient, qint64 now)
{
    tx.put({AccountDirectory::ServiceDomain, Lifts, recipient}, QJsonObject{{"lifted_at", now}});
}

} // namespace CodeGuesses
