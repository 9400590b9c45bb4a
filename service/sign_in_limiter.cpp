#include "sign_in_limiter.h"

#include <algorithm>

namespace {

constexpr qsizetype PruneAbove = 10000;

} // namespace

SignInLimiter::Failures &SignInLimiter::entry(QHash<QString, Failures> &table, const QString &key)
{
    if (table.size() > PruneAbove)
        table.removeIf([](const auto &e) {
            return e.value().windowEnds.hasExpired() && e.value().waitEnds.hasExpired();
        });
    Failures &failures = table[key];
    if (failures.windowEnds.hasExpired())
        failures.inWindow = 0;
    return failures;
}

bool SignInLimiter::admits(const QString &account, const QString &address)
{
    const Failures &byAccount = entry(m_accounts, account);
    const Failures &byAddress = entry(m_addresses, address);
    return byAccount.inWindow < m_limits.signInFailures && byAddress.inWindow < m_limits.signInFailures &&
           byAccount.waitEnds.hasExpired();
}

void SignInLimiter::count(Failures &failures)
{
    if (failures.inWindow == 0)
        failures.windowEnds = QDeadlineTimer(m_limits.signInWindow);
    ++failures.inWindow;
    ++failures.inARow;
}

void SignInLimiter::failed(const QString &account, const QString &address)
{
    Failures &byAccount = entry(m_accounts, account);
    count(byAccount);
    count(entry(m_addresses, address));
    const int beyond = byAccount.inARow - m_limits.slowDownAfter;
    if (beyond >= 0) {
        const std::chrono::milliseconds wait = std::min<std::chrono::milliseconds>(
            m_limits.slowDownStep * (1 << std::min(beyond, 20)), m_limits.signInWindow);
        byAccount.waitEnds = QDeadlineTimer(wait);
    }
}

void SignInLimiter::succeeded(const QString &account)
{
    m_accounts.remove(account);
}
