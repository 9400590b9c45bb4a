#include "rate_limiter.h"

bool RateLimiter::allow(const QString &key)
{
    if (m_buckets.size() > 10000)
        m_buckets.removeIf([](const auto &entry) { return entry.value().resets.hasExpired(); });
    Bucket &bucket = m_buckets[key];
    if (bucket.resets.hasExpired() || bucket.count == 0) {
        bucket.count = 0;
        bucket.resets = QDeadlineTimer(m_window);
    }
    return ++bucket.count <= m_limit;
}
