#include "accounts/sign_in_limiter.h"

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
    const Failures &byPair = entry(m_pairs, pairKey(account, address), now);
    const Failures &byAddress = entry(m_addresses, address, now);
    const Failures &byAccount = entry(m_accounts, account, now);
    return byPair.inWindow < m_limits.signInFailures && byPair.waitEndsAt <= now &&
           byAddress.inWindow < m_limits.signInFailures && byAccount.inWindow < m_limits.accountFailures;
}

void SignInLimiter::count(Failures &failures, qint64 now, std::chrono::milliseconds window)
{
    if (failures.inWindow == 0)
        failures.windowEndsAt = now + window.count();
    ++failures.inWindow;
    ++failures.inARow;
}

void SignInLimiter::failed(const QString &account, const QString &address)
{
    const qint64 now = Clock::nowMs();
    Failures &byPair = entry(m_pairs, pairKey(account, address), now);
    count(byPair, now, m_limits.signInWindow);
    count(entry(m_addresses, address, now), now, m_limits.signInWindow);
    count(entry(m_accounts, account, now), now, m_limits.accountWindow);
    const int beyond = byPair.inARow - m_limits.slowDownAfter;
    if (beyond >= 0) {
        const std::chrono::milliseconds wait = std::min<std::chrono::milliseconds>(
            m_limits.slowDownStep * (1 << std::min(beyond, 20)), m_limits.signInWindow);
        byPair.waitEndsAt = now + wait.count();
    }
}

void SignInLimiter::succeeded(const QString &account, const QString &address)
{
    // The count across all addresses stays: a right password from one place does not grant
    // another round of guesses from the others.
    m_pairs.remove(pairKey(account, address));
}
