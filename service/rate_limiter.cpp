/*
 * Checks and takes back events in a scoped, windowed tally kept in the caller's TallyStore.
 */
#include "rate_limiter.h"

#include "utils/clock.h"

bool RateLimiter::allow(TallyStore &tallies, const QString &key) const
{
    return tallies.count(m_scope, key, Clock::nowMs(), m_window).count <= m_limit;
}

void RateLimiter::takeBack(TallyStore &tallies, const QString &key) const
{
    tallies.takeBack(m_scope, key, Clock::nowMs());
}
