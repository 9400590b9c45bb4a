#include "rate_limiter.h"

#include "utils/clock.h"

bool RateLimiter::allow(const QString &key)
{
    return m_tallies.count(m_scope, key, Clock::nowMs(), m_window).count <= m_limit;
}
