#include "accounts/sign_in_limiter.h"

#include "utils/clock.h"

#include <algorithm>

namespace {

// One scope per table of failures (see TallyStore).
const QString Pairs = QStringLiteral("sign-in-pair");
const QString Accounts = QStringLiteral("sign-in-account");
const QString Addresses = QStringLiteral("sign-in-address");
// Failures of an account from one address over the account's window: an address without any may
// still try an account that is over its limit.
const QString PairsOverAccountWindow = QStringLiteral("sign-in-pair-long");

QString pairKey(const QString &account, const QString &address)
{
    return account + u'\n' + address;
}

} // namespace

bool SignInLimiter::admits(TallyStore &tallies, const QString &account, const QString &address,
                           bool proven) const
{
    const qint64 now = Clock::nowMs();
    const TallyStore::Tally byPair = tallies.read(Pairs, pairKey(account, address), now);
    const TallyStore::Tally byAddress = tallies.read(Addresses, address, now);
    const TallyStore::Tally byAccount = tallies.read(Accounts, account, now);
    if (byPair.count >= m_limits.signInFailures || byPair.waitEndsAt > now ||
        byAddress.count >= m_limits.signInFailures)
        return false;
    if (proven || byAccount.count < m_limits.accountFailures)
        return true;
    // Over the account's limit only an address that has not failed at it lately is heard (its
    // owner, most likely), once: a failure makes it one that has.
    return byAddress.count == 0 &&
           tallies.read(PairsOverAccountWindow, pairKey(account, address), now).count == 0;
}

void SignInLimiter::failed(TallyStore &tallies, const QString &account, const QString &address) const
{
    const qint64 now = Clock::nowMs();
    const QString pair = pairKey(account, address);
    const TallyStore::Tally byPair = tallies.count(Pairs, pair, now, m_limits.signInWindow);
    tallies.count(Addresses, address, now, m_limits.signInWindow);
    tallies.count(Accounts, account, now, m_limits.accountWindow);
    tallies.count(PairsOverAccountWindow, pair, now, m_limits.accountWindow);
    const int beyond = byPair.inARow - m_limits.slowDownAfter;
    if (beyond >= 0) {
        const std::chrono::milliseconds wait = std::min<std::chrono::milliseconds>(
            m_limits.slowDownStep * (1 << std::min(beyond, 20)), m_limits.signInWindow);
        tallies.holdBack(Pairs, pair, now + wait.count());
    }
}

void SignInLimiter::succeeded(TallyStore &tallies, const QString &account, const QString &address) const
{
    // The count across all addresses stays: a right password from one place does not grant
    // another round of guesses from the others.
    tallies.forget(Pairs, pairKey(account, address));
}

int SignInLimiter::failuresFrom(TallyStore &tallies, const QString &address) const
{
    return tallies.read(Addresses, address, Clock::nowMs()).count;
}
