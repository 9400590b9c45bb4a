#pragma once

#include <chrono>
#include <QHash>
#include <QString>

// Counts events per key in fixed windows: at most `limit` per `window` for each key. Windows run
// on the program's clock, so tests move time instead of waiting for it.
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
        qint64 resetsAt = 0; // ms since the epoch
    };

    int m_limit;
    std::chrono::milliseconds m_window;
    QHash<QString, Bucket> m_buckets;
};
