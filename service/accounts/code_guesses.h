#pragma once

#include <QString>

class TallyStore;
class StoreTransaction;
struct AccountLimits;

// The bounds on wrong one-time codes (see AccountLimits): per client address and per recipient (a
// phone number's registration codes, an account's resets) over wrongCodeWindow. Beside them:
//   - a request that carries the account's device proof (its owner's program) is counted apart,
//     in a smaller share of its own, so strangers' guesses never keep it out;
//   - an address that gave its last wrong code at a recipient in a window in which the recipient
//     was locked is refused at the recipient's codes until wrongCodeBar after that window, and
//     after each try since: the pool that locked it does not lock it again at the next window (a
//     new lock takes new addresses);
//   - the operator may lift a recipient's lock (see OperatorCommands): a mark in the store, read
//     with each check, so that it reaches every instance and a running service. The pool that
//     locked it stays refused.
// Recipient is the code collection and key, as "reset_codes/AB12CD/k3y".
namespace CodeGuesses {

struct Asker
{
    QString address;
    bool proven = false; // holds the recipient's device proof
};

// Throws "code_locked" when asker may not try a code of recipient now.
void admit(TallyStore &tallies, StoreTransaction &tx, const AccountLimits &limits, const QString &recipient,
           const Asker &asker, qint64 now);
// Counts a wrong code of asker at recipient.
void countWrong(TallyStore &tallies, const AccountLimits &limits, const QString &recipient,
                const Asker &asker, qint64 now);
// The wrong codes the client at address has given lately, at any code.
int wrongCodesOf(TallyStore &tallies, const QString &address, qint64 now);
// Lifts the lock on recipient's codes from the wrong codes given before now.
void lift(StoreTransaction &tx, const QString &recipient, qint64 now);

} // namespace CodeGuesses
