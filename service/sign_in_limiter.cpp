#include "sign_in_limiter.h"

#include "utils/clock.h"

#include <algorithm>

namespace {

constexpr qsizetype PruneAbove = 10000;

} // namespace

SignInLimiter::Failures &SignInLimiter::entry(QHash<QString, Failures> &table, const QString &key, qint64 now)
{
    if (table.size() > PruneAbove)
        table.removeIf(
            [now](const auto &e) { return e.value().windowEndsAt <= now && e.value().waitEndsAt <= now; });
    Failures &failures = table[key];
    if (failures.windowEndsAt <= now)
        failures.inWindow = 0;
    return failures;
}

bool SignInLimiter::admits(const QString &account, const QString &address)
{
    const qint64 now = Clock::nowMs();
    const Failures &byAccount = entry(m_accounts, account, now);
    const Failures &byAddress = entry(m_addresses, address, now);
    return byAccount.inWindow < m_limits.signInFailures && byAddress.inWindow < m_limits.signInFailures &&
           byAccount.waitEndsAt <= now;
}

void SignInLimiter::count(Failures &failures, qint64 now)
{
    if (failures.inWindow == 0)
        failures.windowEndsAt = now + m_limits.signInWindow.count();
    ++failures.inWindow;
    ++failures.inARow;
}

void SignInLimiter::failed(const QString &account, const QString &address)
{
    const qint64 now = Clock::nowMs();
    Failures &byAccount = entry(m_accounts, account, now);
    count(byAccount, now);
    count(entry(m_addresses, address, now), now);
    const int beyond = byAccount.inARow - m_limits.slowDownAfter;
    if (beyond >= 0) {
        const std::chrono::milliseconds wait = std::min<std::chrono::milliseconds>(
            m_limits.slowDownStep * (1 << std::min(beyond, 20)), m_limits.signInWindow);
        byAccount.waitEndsAt = now + wait.count();
    }
}

void SignInLimiter::succeeded(const QString &account)
{
    m_accounts.remove(account);
}
