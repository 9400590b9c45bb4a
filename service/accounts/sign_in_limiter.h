#pragma once

#include "accounts/account_limits.h"

#include <QHash>
#include <QString>

// Holds back password guessing without handing anyone a way to lock an owner out: at most
// limits.signInFailures failed sign-ins per window for each account from one client address
// and for each client address, and an account that failed limits.slowDownAfter times in a row
// from one address waits before its next attempt from there (twice as long after each further
// failure). Across all addresses an account may fail limits.accountFailures times per
// limits.accountWindow. "account" names one login, whichever sign-in action is used. Windows
// and waits run on the program's clock.
class SignInLimiter
{
public:
    explicit SignInLimiter(const AccountLimits &limits) : m_limits(limits) {}

    // Whether an attempt for account from address may be checked now.
    bool admits(const QString &account, const QString &address);
    void failed(const QString &account, const QString &address);
    void succeeded(const QString &account, const QString &address);

private:
    struct Failures
    {
        int inWindow = 0;
        qint64 windowEndsAt = 0; // ms since the epoch
        int inARow = 0;
        qint64 waitEndsAt = 0;
    };

    static Failures &entry(QHash<QString, Failures> &table, const QString &key, qint64 now);
    static void count(Failures &failures, qint64 now, std::chrono::milliseconds window);
    static QString pairKey(const QString &account, const QString &address)
    {
        return account + u'\n' + address;
    }

    const AccountLimits &m_limits;
    QHash<QString, Failures> m_pairs;
    QHash<QString, Failures> m_accounts;
    QHash<QString, Failures> m_addresses;
};
