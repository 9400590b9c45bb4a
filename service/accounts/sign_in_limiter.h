#pragma once

#include "accounts/account_limits.h"
#include "tally_store.h"

#include <QString>

// Holds back password guessing without handing anyone a way to lock an owner out: at most
// limits.signInFailures failed sign-ins per window for each account from one client address
// and for each client address, and an account that failed limits.slowDownAfter times in a row
// from one address waits before its next attempt from there (twice as long after each further
// failure). Across all addresses an account may fail limits.accountFailures times per
// limits.accountWindow; beyond, it is tried only from an address that has not failed at it (nor at
// any account, lately) within that window, so that guessers from elsewhere do not lock its owner
// out; an attempt that carries a device's proof of an earlier sign-in of the account is not held
// to that ceiling either. "account" names one login, whichever sign-in action is used. Windows
// and waits run on the program's clock; the failures are counted in a TallyStore, so that
// instances sharing one store share the limits.
class SignInLimiter
{
public:
    explicit SignInLimiter(const AccountLimits &limits) : m_limits(limits) {}

    // Whether an attempt for account from address (with a device's proof: proven) may be checked now.
    bool admits(TallyStore &tallies, const QString &account, const QString &address, bool proven) const;
    void failed(TallyStore &tallies, const QString &account, const QString &address) const;
    void succeeded(TallyStore &tallies, const QString &account, const QString &address) const;
    // The failed sign-ins from address in its open window, at any account.
    int failuresFrom(TallyStore &tallies, const QString &address) const;

private:
    const AccountLimits &m_limits;
};
