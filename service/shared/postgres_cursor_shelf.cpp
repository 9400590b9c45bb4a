/*
 * Keeps list cursors as rows of a shared table, keyed by id and tagged with owner, session, page
 * size and expiry. put() stores or refreshes a cursor and then trims its owner's rows to the
 * per-user allowance. take() deletes and returns a cursor in one statement, so each cursor is used
 * at most once. dropExpired() and size() serve housekeeping.
 */
#include "shared/postgres_cursor_shelf.h"

#include "shared/state_connection.h"
#include "store/page_source.h"

#include <QJsonDocument>

PostgresCursorShelf::PostgresCursorShelf(std::shared_ptr<StateConnection> connection)
    : m_db(std::move(connection))
{}

void PostgresCursorShelf::createTables(StateConnection &connection)
{
    // put_order breaks ties between cursors with equal expiry so that put()'s trim keeps the
    // newest; the owner index serves that trim and the expiry index serves dropExpired().
    connection.migrate(
        QStringLiteral("cursors"),
        {{QStringLiteral("CREATE TABLE cursors(id TEXT PRIMARY KEY, domain TEXT NOT NULL, "
                         "user_id TEXT NOT NULL, session BIGINT NOT NULL, page_size INTEGER NOT NULL, "
                         "source BYTEA NOT NULL, expires_at BIGINT NOT NULL, "
                         "put_order BIGINT GENERATED ALWAYS AS IDENTITY)"),
          QStringLiteral("CREATE INDEX cursors_by_owner ON cursors(domain, user_id, expires_at)"),
          QStringLiteral("CREATE INDEX cursors_by_expiry ON cursors(expires_at)")}});
}

// For example, with perUser 3 and four rows for the owner, the trim skips the three latest by
// expiry and then put order, and deletes the fourth. The trim matches only domain and user, so it
// counts across sessions.
void PostgresCursorShelf::put(const QString &id, Cursor cursor, qint64 expiresAt, qsizetype perUser)
{
    // The source is saved as compact JSON of where it stands; take() rebuilds it with
    // PageSource::load().
    const QByteArray source = QJsonDocument(cursor.source->save()).toJson(QJsonDocument::Compact);
    const Principal &owner = cursor.owner;
    // Putting an existing id again replaces its source and expiry and gives it a new put_order, so
    // the trim treats it as the newest.
    m_db->run(
        QStringLiteral("INSERT INTO cursors(id, domain, user_id, session, page_size, source, expires_at) "
                       "VALUES(?, ?, ?, ?, ?, ?, ?) ON CONFLICT(id) DO UPDATE SET "
                       "source = excluded.source, expires_at = excluded.expires_at, put_order = DEFAULT"),
        {id, owner.domain, owner.user, owner.session, cursor.pageSize, source, expiresAt});
    // Run after the insert, so that of two instances adding at once the later one sees both.
    m_db->run(QStringLiteral("DELETE FROM cursors WHERE id IN (SELECT id FROM cursors WHERE domain = ? AND "
                             "user_id = ? ORDER BY expires_at DESC, put_order DESC OFFSET ?)"),
              {owner.domain, owner.user, qint64(perUser)});
}

std::optional<CursorShelf::Cursor> PostgresCursorShelf::take(const QString &id, const Principal &owner,
                                                             qint64 now)
{
    // One statement: of two requests for the same page only one gets the cursor.
    QSqlQuery &q =
        m_db->run(QStringLiteral("DELETE FROM cursors WHERE id = ? AND domain = ? AND user_id = ? AND "
                                 "session = ? AND expires_at > ? RETURNING page_size, source"),
                  {id, owner.domain, owner.user, owner.session, now});
    // No row means the id is unknown, expired, owned by another user or session, or already taken.
    if (!q.next())
        return std::nullopt;
    const int pageSize = q.value(0).toInt();
    // Stored JSON that fails to parse reaches PageSource::load() as an empty object.
    const QJsonObject saved = QJsonDocument::fromJson(q.value(1).toByteArray()).object();
    q.finish();
    return Cursor{owner, PageSource::load(saved), pageSize};
}

void PostgresCursorShelf::dropExpired(qint64 now)
{
    m_db->run(QStringLiteral("DELETE FROM cursors WHERE expires_at <= ?"), {now});
}

qsizetype PostgresCursorShelf::size()
{
    QSqlQuery &q = m_db->run(QStringLiteral("SELECT count(*) FROM cursors"));
    const qsizetype count = q.next() ? q.value(0).toLongLong() : 0;
    q.finish();
    return count;
}
