/*
 * Keeps every scope's tallies in one two-level hash guarded by a single mutex: each public method
 * locks it, and entry() runs only with the lock held. A window opens on the first count after the
 * previous one ended or when the count is 0. read() shows a lapsed window's count as zero without
 * writing it back. inARow only grows until forget() removes the key.
 */
#include "tally_store.h"

namespace {

// Pruning starts only once a scope holds more than this many keys and drops only idle ones, so a
// scope of busy keys can stay above it.
constexpr qsizetype PruneAbove = 10000;

bool isIdle(const TallyStore::Tally &tally, qint64 now)
{
    // With now 1000, a tally whose window ended at 1000 and whose wait ended at 900 is idle.
    return tally.windowEndsAt <= now && tally.waitEndsAt <= now;
}

} // namespace

TallyStore::Tally &MemoryTallyStore::entry(const QString &scope, const QString &key, qint64 now)
{
    // operator[] creates a missing scope here, while read() only looks it up by value and creates
    // nothing.
    QHash<QString, Tally> &tallies = m_scopes[scope];
    if (tallies.size() > PruneAbove)
        tallies.removeIf([now](const auto &e) { return isIdle(e.value(), now); });
    return tallies[key];
}

TallyStore::Tally MemoryTallyStore::read(const QString &scope, const QString &key, qint64 now)
{
    const QMutexLocker lock(&m_mutex);
    Tally tally = m_scopes.value(scope).value(key);
    if (tally.windowEndsAt <= now)
        tally.count = 0;
    return tally;
}

TallyStore::Tally MemoryTallyStore::count(const QString &scope, const QString &key, qint64 now,
                                          std::chrono::milliseconds window)
{
    const QMutexLocker lock(&m_mutex);
    Tally &tally = entry(scope, key, now);
    if (tally.windowEndsAt <= now || tally.count == 0) {
        tally.count = 0;
        tally.windowEndsAt = now + window.count();
    }
    ++tally.count;
    ++tally.inARow;
    return tally;
}

void MemoryTallyStore::takeBack(const QString &scope, const QString &key, qint64 now)
{
    const QMutexLocker lock(&m_mutex);
    Tally &tally = entry(scope, key, now);
    if (tally.windowEndsAt > now && tally.count > 0)
        --tally.count;
}

void MemoryTallyStore::holdBack(const QString &scope, const QString &key, qint64 until)
{
    const QMutexLocker lock(&m_mutex);
    m_scopes[scope][key].waitEndsAt = until;
}

void MemoryTallyStore::forget(const QString &scope, const QString &key)
{
    const QMutexLocker lock(&m_mutex);
    m_scopes[scope].remove(key);
}

void MemoryTallyStore::dropIdle(qint64)
{
    // Memory is pruned as it fills (see entry()); what stays keeps counting failures in a row.
}
