#pragma once

#include "accounts/account_limits.h"
#include "tally_store.h"

#include <QString>

// Holds back password guessing without handing anyone a way to lock an owner out: at most
// limits.signInFailures failed sign-ins per window for each account from one client address
// and for each client address, and an account that failed limits.slowDownAfter times in a row
// from one address waits before its next attempt from there (twice as long after each further
// failure). Across all addresses an account may fail limits.accountFailures times per
// limits.accountWindow. "account" names one login, whichever sign-in action is used. Windows
// and waits run on the program's clock; the failures are counted in a TallyStore, so that
// instances sharing one store share the limits.
class SignInLimiter
{
public:
    SignInLimiter(const AccountLimits &limits, TallyStore &tallies) : m_limits(limits), m_tallies(tallies) {}

    // Whether an attempt for account from address may be checked now.
    bool admits(const QString &account, const QString &address);
    void failed(const QString &account, const QString &address);
    void succeeded(const QString &account, const QString &address);

private:
    const AccountLimits &m_limits;
    TallyStore &m_tallies;
};
