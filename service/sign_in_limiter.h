#pragma once

#include "account_limits.h"

#include <QHash>
#include <QString>

// Holds back password guessing: at most limits.signInFailures failed sign-ins per window for
// each account and each client address, and an account that failed limits.slowDownAfter times
// in a row waits before its next attempt (twice as long after each further failure). Windows and
// waits run on the program's clock.
class SignInLimiter
{
public:
    explicit SignInLimiter(const AccountLimits &limits) : m_limits(limits) {}

    // Whether an attempt for account from address may be checked now.
    bool admits(const QString &account, const QString &address);
    void failed(const QString &account, const QString &address);
    void succeeded(const QString &account);

private:
    struct Failures
    {
        int inWindow = 0;
        qint64 windowEndsAt = 0; // ms since the epoch
        int inARow = 0;
        qint64 waitEndsAt = 0;
    };

    static Failures &entry(QHash<QString, Failures> &table, const QString &key, qint64 now);
    void count(Failures &failures, qint64 now);

    const AccountLimits &m_limits;
    QHash<QString, Failures> m_accounts;
    QHash<QString, Failures> m_addresses;
};
