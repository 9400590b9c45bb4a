#pragma once

#include <chrono>
#include <QDeadlineTimer>
#include <QHash>
#include <QString>

// Counts events per key in fixed windows: at most `limit` per `window` for each key.
class RateLimiter
{
public:
    RateLimiter(int limit, std::chrono::milliseconds window) : m_limit(limit), m_window(window) {}

    // Records one event for key; false when the key has used up its window.
    bool allow(const QString &key);

private:
    struct Bucket
    {
        int count = 0;
        QDeadlineTimer resets;
    };

    int m_limit;
    std::chrono::milliseconds m_window;
    QHash<QString, Bucket> m_buckets;
};
