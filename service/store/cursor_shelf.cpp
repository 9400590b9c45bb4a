#include "store/cursor_shelf.h"

#include <utility>

void MemoryCursorShelf::put(const QString &id, Cursor cursor, qint64 expiresAt, qsizetype perUser)
{
    const QMutexLocker lock(&m_mutex);
    const Principal &owner = cursor.owner;
    qsizetype held = 0;
    auto oldest = m_cursors.end();
    for (auto it = m_cursors.begin(); it != m_cursors.end(); ++it) {
        if (it->cursor.owner.domain != owner.domain || it->cursor.owner.user != owner.user)
            continue;
        ++held;
        if (oldest == m_cursors.end() ||
            std::pair(it->expiresAt, it->order) < std::pair(oldest->expiresAt, oldest->order))
            oldest = it;
    }
    if (held >= perUser)
        m_cursors.erase(oldest);
    m_cursors.insert(id, {std::move(cursor), expiresAt, ++m_puts});
}

std::optional<CursorShelf::Cursor> MemoryCursorShelf::take(const QString &id, const Principal &owner,
                                                           qint64 now)
{
    const QMutexLocker lock(&m_mutex);
    dropExpiredLocked(now);
    const auto it = m_cursors.find(id);
    if (it == m_cursors.end() || it->cursor.owner.domain != owner.domain ||
        it->cursor.owner.user != owner.user || it->cursor.owner.session != owner.session)
        return std::nullopt;
    Cursor cursor = std::move(it->cursor);
    m_cursors.erase(it);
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

void MemoryCursorShelf::dropExpiredLocked(qint64 now)
{
    m_cursors.removeIf([now](const auto &entry) { return entry.value().expiresAt <= now; });
}
