/*
 * Keeps rate and sign-in tallies as one row per scope and key: a window count with its end, a run
 * of events in a row, and a wait end. Each operation is one statement, so instances counting at
 * once lose no updates. count() upserts and returns the new row, and read() shows an ended window
 * as zero without writing it back. takeBack() undoes a count, holdBack() sets a wait, and forget()
 * and dropIdle() remove rows.
 */
#include "shared/postgres_tally_store.h"

#include "shared/state_connection.h"

namespace {

// One day in milliseconds. A row is dropped once this long has passed since the later of its
// window end and wait end.
constexpr qint64 KeepIdleMs = 24 * 60 * 60 * 1000;

// Reads the single returned row, or leaves the Tally default-built when there is none; the query
// is finished so that its result is released.
TallyStore::Tally tallyAt(QSqlQuery &q)
{
    TallyStore::Tally tally;
    if (q.next())
        tally = {q.value(0).toInt(), q.value(1).toLongLong(), q.value(2).toInt(), q.value(3).toLongLong()};
    q.finish();
    return tally;
}

} // namespace

PostgresTallyStore::PostgresTallyStore(std::shared_ptr<StateConnection> connection)
    : m_db(std::move(connection))
{}

void PostgresTallyStore::createTables(StateConnection &connection)
{
    connection.migrate(QStringLiteral("limits"),
                       {{QStringLiteral("CREATE TABLE limit_tallies(scope TEXT NOT NULL, key TEXT NOT NULL, "
                                        "count INTEGER NOT NULL, window_ends_at BIGINT NOT NULL, "
                                        "in_a_row INTEGER NOT NULL, wait_ends_at BIGINT NOT NULL, "
                                        "PRIMARY KEY(scope, key))"),
                         QStringLiteral("CREATE INDEX limit_tallies_by_end ON "
                                        "limit_tallies(GREATEST(window_ends_at, wait_ends_at))")}});
}

TallyStore::Tally PostgresTallyStore::read(const QString &scope, const QString &key, qint64 now)
{
    Tally tally = tallyAt(m_db->run(QStringLiteral("SELECT count, window_ends_at, in_a_row, wait_ends_at "
                                                   "FROM limit_tallies WHERE scope = ? AND key = ?"),
                                    {scope, key}));
    // The stored count stays as it is, and only the answer shows zero. For example, a window
    // ending at 1000 read at now 1000 counts 0.
    if (tally.windowEndsAt <= now)
        tally.count = 0;
    return tally;
}

// The first event inserts count 1 with a window end of now + window; now 5000 with a 60000 ms
// window gives 65000. Later events add 1 inside the window, or restart at 1 with the new end once
// it has ended or has been taken back to 0. in_a_row grows on every call; only removing the row
// clears it here.
TallyStore::Tally PostgresTallyStore::count(const QString &scope, const QString &key, qint64 now,
                                            std::chrono::milliseconds window)
{
    // Every SET reads the row as it was, so both CASEs see the same old window.
    return tallyAt(m_db->run(
        QStringLiteral(
            "INSERT INTO limit_tallies AS t(scope, key, count, window_ends_at, in_a_row, wait_ends_at) "
            "VALUES(?, ?, 1, ?, 1, 0) ON CONFLICT(scope, key) DO UPDATE SET "
            "count = CASE WHEN t.window_ends_at <= ? OR t.count = 0 THEN 1 ELSE t.count + 1 END, "
            "window_ends_at = CASE WHEN t.window_ends_at <= ? OR t.count = 0 "
            "THEN excluded.window_ends_at ELSE t.window_ends_at END, "
            "in_a_row = t.in_a_row + 1 "
            "RETURNING count, window_ends_at, in_a_row, wait_ends_at"),
        {scope, key, now + window.count(), now, now}));
}

void PostgresTallyStore::takeBack(const QString &scope, const QString &key, qint64 now)
{
    // The window check keeps a take-back away from an ended window, and count > 0 keeps the count
    // from going negative.
    m_db->run(QStringLiteral("UPDATE limit_tallies SET count = count - 1 "
                             "WHERE scope = ? AND key = ? AND window_ends_at > ? AND count > 0"),
              {scope, key, now});
}

void PostgresTallyStore::holdBack(const QString &scope, const QString &key, qint64 until)
{
    // A key with no tally gets a row of zero counts that carries only the wait; an existing row
    // keeps its counts and only its wait end changes.
    m_db->run(
        QStringLiteral("INSERT INTO limit_tallies(scope, key, count, window_ends_at, in_a_row, wait_ends_at) "
                       "VALUES(?, ?, 0, 0, 0, ?) ON CONFLICT(scope, key) DO UPDATE SET "
                       "wait_ends_at = excluded.wait_ends_at"),
        {scope, key, until});
}

void PostgresTallyStore::forget(const QString &scope, const QString &key)
{
    m_db->run(QStringLiteral("DELETE FROM limit_tallies WHERE scope = ? AND key = ?"), {scope, key});
}

void PostgresTallyStore::dropIdle(qint64 now)
{
    m_db->run(QStringLiteral("DELETE FROM limit_tallies WHERE GREATEST(window_ends_at, wait_ends_at) <= ?"),
              {now - KeepIdleMs});
}
