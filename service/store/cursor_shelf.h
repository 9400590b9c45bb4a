#pragma once

#include "protocol/principal.h"

#include <limits>
#include <memory>
#include <optional>
#include <QHash>
#include <QMutex>
#include <QString>

class PageSource;

// Where the cursors of unfinished lists wait for their next page: this process's memory (one
// instance), or a table that every instance sharing a database reads (see PostgresCursorShelf).
// Times are milliseconds since the epoch on the program's clock.
class CursorShelf
{
public:
    struct Cursor
    {
        Principal owner;
        std::shared_ptr<PageSource> source;
        int pageSize = 0;
    };

    virtual ~CursorShelf() = default;

    // Keeps cursor under id until expiresAt. When its owner (company and user) then holds more
    // than perUser cursors, the ones that would expire first go.
    virtual void put(const QString &id, Cursor cursor, qint64 expiresAt, qsizetype perUser) = 0;
    // Takes out cursor id when it belongs to owner (company, user and session) and has not
    // expired at now; a foreign cursor stays where it is.
    virtual std::optional<Cursor> take(const QString &id, const Principal &owner, qint64 now) = 0;
    virtual void dropExpired(qint64 now) = 0;
    virtual qsizetype size() = 0;
    // What the cursors kept in this process's memory hold together (PageSource::footprint()).
    virtual qint64 bytes() { return 0; }
};

// In memory, for the threads of one process, holding together at most maxBytes: beyond, the
// owner (company and user) whose cursors hold the most gives up its oldest, until they fit.
class MemoryCursorShelf : public CursorShelf
{
public:
    explicit MemoryCursorShelf(qint64 maxBytes = std::numeric_limits<qint64>::max()) : m_maxBytes(maxBytes) {}
    void put(const QString &id, Cursor cursor, qint64 expiresAt, qsizetype perUser) override;
    std::optional<Cursor> take(const QString &id, const Principal &owner, qint64 now) override;
    void dropExpired(qint64 now) override;
    qsizetype size() override;
    qint64 bytes() override;

private:
    struct Kept
    {
        Cursor cursor;
        qint64 expiresAt = 0;
        qint64 order = 0; // of puts at the same millisecond, the later one is newer
        qint64 bytes = 0;
    };
    using Iterator = QHash<QString, Kept>::iterator;

    void dropExpiredLocked(qint64 now);
    // The oldest cursor of owner (company and user), and how many it holds.
    Iterator oldestOf(const Principal &owner, qsizetype *held);
    void drop(Iterator it);
    // Drops cursors until those kept fit m_maxBytes.
    void fit();

    const qint64 m_maxBytes;
    QMutex m_mutex;
    QHash<QString, Kept> m_cursors;
    qint64 m_puts = 0;
    qint64 m_bytes = 0;
};
