#pragma once

#include "store/cursor_shelf.h"

#include <memory>

class StateConnection;

// Cursors in a table of the shared database, so that the next page of a list may be asked of any
// instance. A cursor is kept as the JSON of where its source stands (PageSource::save()).
class PostgresCursorShelf : public CursorShelf
{
public:
    explicit PostgresCursorShelf(std::shared_ptr<StateConnection> connection);
    // Makes or migrates the table (once, at the service's start).
    static void createTables(StateConnection &connection);

    void put(const QString &id, Cursor cursor, qint64 expiresAt, qsizetype perUser) override;
    std::optional<Cursor> take(const QString &id, const Principal &owner, qint64 now) override;
    void dropExpired(qint64 now) override;
    qsizetype size() override;

private:
    std::shared_ptr<StateConnection> m_db;
};
