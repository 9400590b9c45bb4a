#include "rate_limiter.h"

#include "utils/clock.h"

bool RateLimiter::allow(TallyStore &tallies, const QString &key) const
{
    return tallies.count(m_scope, key, Clock::nowMs(), m_window).count <= m_limit;
}

bool RateLimiter::hasRoom(TallyStore &tallies, const QString &key) const
{
    return tallies.read(m_scope, key, Clock::nowMs()).count < m_limit;
}
