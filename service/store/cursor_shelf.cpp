/*
 * Keeps cursors in a mutex-guarded hash by id, each beside its expiry, a put counter that breaks
 * ties and its footprint, with m_bytes holding the running sum of footprints. put replaces any
 * cursor under the same id, evicts the owner's oldest when it already holds perUser, then fit()
 * trims the heaviest owner until the total is within m_maxBytes. take drops expired entries first
 * and hands a cursor out only to its own domain, user and session, removing it. dropExpiredLocked,
 * oldestOf, drop and fit expect m_mutex to be held already.
 */
#include "store/cursor_shelf.h"

#include "store/page_source.h"

#include <utility>

namespace {

bool sameOwner(const Principal &a, const Principal &b)
{
    return a.domain == b.domain && a.user == b.user;
}

} // namespace

void MemoryCursorShelf::put(const QString &id, Cursor cursor, qint64 expiresAt, qsizetype perUser)
{
    const QMutexLocker lock(&m_mutex);
    qsizetype held = 0;
    const Iterator oldest = oldestOf(cursor.owner, &held);
    // Counted before the insert, so with perUser 32 and 32 held, one goes and 32 remain.
    if (held >= perUser)
        drop(oldest);
    // Read now, before cursor is moved into the hash.
    const qint64 bytes = cursor.source->footprint();
    // The replaced entry's bytes leave m_bytes before the new ones are added.
    if (const Iterator replaced = m_cursors.find(id); replaced != m_cursors.end())
        drop(replaced);
    m_cursors.insert(id, {std::move(cursor), expiresAt, ++m_puts, bytes});
    m_bytes += bytes;
    fit();
}

std::optional<CursorShelf::Cursor> MemoryCursorShelf::take(const QString &id, const Principal &owner,
                                                           qint64 now)
{
    const QMutexLocker lock(&m_mutex);
    dropExpiredLocked(now);
    const auto it = m_cursors.find(id);
    // sameOwner compares only domain and user, so the session is checked here; a foreign cursor
    // stays in place.
    if (it == m_cursors.end() || !sameOwner(it->cursor.owner, owner) ||
        it->cursor.owner.session != owner.session)
        return std::nullopt;
    // Moved out before drop() erases the entry.
    Cursor cursor = std::move(it->cursor);
    drop(it);
    return cursor;
}

void MemoryCursorShelf::dropExpired(qint64 now)
{
    const QMutexLocker lock(&m_mutex);
    dropExpiredLocked(now);
}

qsizetype MemoryCursorShelf::size()
{
    const QMutexLocker lock(&m_mutex);
    return m_cursors.size();
}

qint64 MemoryCursorShelf::bytes()
{
    const QMutexLocker lock(&m_mutex);
    return m_bytes;
}

void MemoryCursorShelf::dropExpiredLocked(qint64 now)
{
    for (auto it = m_cursors.begin(); it != m_cursors.end();) {
        // An expiry equal to now already counts as expired.
        if (it->expiresAt <= now) {
            m_bytes -= it->bytes;
            it = m_cursors.erase(it);
        } else {
            ++it;
        }
    }
}

MemoryCursorShelf::Iterator MemoryCursorShelf::oldestOf(const Principal &owner, qsizetype *held)
{
    Iterator oldest = m_cursors.end();
    for (auto it = m_cursors.begin(); it != m_cursors.end(); ++it) {
        if (!sameOwner(it->cursor.owner, owner))
            continue;
        if (held)
            ++*held;
        if (oldest == m_cursors.end() ||
            std::pair(it->expiresAt, it->order) < std::pair(oldest->expiresAt, oldest->order))
            oldest = it;
    }
    return oldest;
}

void MemoryCursorShelf::drop(Iterator it)
{
    m_bytes -= it->bytes;
    m_cursors.erase(it);
}

void MemoryCursorShelf::fit()
{
    while (m_bytes > m_maxBytes && !m_cursors.empty()) {
        // The owner holding the most: one pass sums every owner's bytes.
        QHash<std::pair<QString, QString>, qint64> byOwner;
        // Summed anew on each pass, since every drop changes the totals.
        for (const Kept &kept : std::as_const(m_cursors))
            byOwner[{kept.cursor.owner.domain, kept.cursor.owner.user}] += kept.bytes;
        auto heaviest = byOwner.cbegin();
        for (auto it = byOwner.cbegin(); it != byOwner.cend(); ++it) {
            // On a tie the first owner met in hash order stays the heaviest.
            if (it.value() > heaviest.value())
                heaviest = it;
        }
        // Only domain and user are set, as oldestOf matches on nothing else.
        Principal owner;
        owner.domain = heaviest.key().first;
        owner.user = heaviest.key().second;
        drop(oldestOf(owner, nullptr));
    }
}
