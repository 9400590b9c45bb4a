#pragma once

#include "tally_store.h"

#include <chrono>
#include <QString>

// Counts events per key in fixed windows: at most `limit` per `window` for each key. Windows run
// on the program's clock, so tests move time instead of waiting for it. The counts live in a
// TallyStore under scope, so that instances sharing one store share the limit; the caller names
// the store its thread counts in.
class RateLimiter
{
public:
    RateLimiter(QString scope, int limit, std::chrono::milliseconds window)
        : m_scope(std::move(scope)), m_limit(limit), m_window(window)
    {}

    // Records one event for key; false when the key has used up its window.
    bool allow(TallyStore &tallies, const QString &key) const;
    // Takes back an event allowed for key that did not happen after all.
    void takeBack(TallyStore &tallies, const QString &key) const;

private:
    QString m_scope;
    int m_limit;
    std::chrono::milliseconds m_window;
};
