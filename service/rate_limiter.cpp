#include "rate_limiter.h"

#include "utils/clock.h"

bool RateLimiter::allow(const QString &key)
{
    const qint64 now = Clock::nowMs();
    if (m_buckets.size() > 10000)
        m_buckets.removeIf([now](const auto &entry) { return entry.value().resetsAt <= now; });
    Bucket &bucket = m_buckets[key];
    if (bucket.resetsAt <= now || bucket.count == 0) {
        bucket.count = 0;
        bucket.resetsAt = now + m_window.count();
    }
    return ++bucket.count <= m_limit;
}
