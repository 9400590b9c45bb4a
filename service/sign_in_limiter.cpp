/*
 * Counts failed sign-ins in memory under three keys: by account, by client address and by the pair
 * of both. Each entry holds a window count, a run in a row and a wait deadline. admits() checks
 * all three before a password is tried. failed() counts in all three and sets a growing wait on
 * the pair, and succeeded() clears only the pair.
 */
#include "sign_in_limiter.h"

#include <algorithm>

namespace {

// Once a table holds more than this many keys, each lookup first sweeps out the entries whose
// window and wait have both ended.
constexpr qsizetype PruneAbove = 10000;

} // namespace

SignInLimiter::Failures &SignInLimiter::entry(QHash<QString, Failures> &table, const QString &key)
{
    if (table.size() > PruneAbove)
        table.removeIf([](const auto &e) {
            return e.value().windowEnds.hasExpired() && e.value().waitEnds.hasExpired();
        });
    // operator[] makes a zeroed entry for a new key; an ended window then reads as zero failures.
    Failures &failures = table[key];
    if (failures.windowEnds.hasExpired())
        failures.inWindow = 0;
    return failures;
}

bool SignInLimiter::admits(const QString &account, const QString &address)
{
    const Failures &byPair = entry(m_pairs, pairKey(account, address));
    const Failures &byAddress = entry(m_addresses, address);
    const Failures &byAccount = entry(m_accounts, account);
    return byPair.inWindow < m_limits.signInFailures && byPair.waitEnds.hasExpired() &&
           byAddress.inWindow < m_limits.signInFailures && byAccount.inWindow < m_limits.accountFailures;
}

void SignInLimiter::count(Failures &failures, std::chrono::milliseconds window)
{
    if (failures.inWindow == 0)
        failures.windowEnds = QDeadlineTimer(window);
    ++failures.inWindow;
    ++failures.inARow;
}

void SignInLimiter::failed(const QString &account, const QString &address)
{
    Failures &byPair = entry(m_pairs, pairKey(account, address));
    count(byPair, m_limits.signInWindow);
    count(entry(m_addresses, address), m_limits.signInWindow);
    count(entry(m_accounts, account), m_limits.accountWindow);
    // For example, slowDownAfter 3 and 5 failures in a row give beyond 2, so the wait is
    // slowDownStep times 4, capped at the sign-in window. The shift stops at 2^20.
    const int beyond = byPair.inARow - m_limits.slowDownAfter;
    if (beyond >= 0) {
        const std::chrono::milliseconds wait = std::min<std::chrono::milliseconds>(
            m_limits.slowDownStep * (1 << std::min(beyond, 20)), m_limits.signInWindow);
        byPair.waitEnds = QDeadlineTimer(wait);
    }
}

void SignInLimiter::succeeded(const QString &account, const QString &address)
{
    // The count across all addresses stays: a right password from one place does not grant
    // another round of guesses from the others.
    m_pairs.remove(pairKey(account, address));
}
