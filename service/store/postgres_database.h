#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QStringList>

class QSqlDriver;

struct pg_result;

// The rows a statement answered (PostgresConnection::query), as libpq holds them: each value as
// its text, read without a copy into a QString in between.
class PostgresRows
{
public:
    explicit PostgresRows(pg_result *result);
    int size() const;
    bool isNull(int row, int column) const;
    // The value's text (UTF-8); a null QByteArray for NULL.
    QByteArray text(int row, int column) const;
    qint64 integer(int row, int column) const;

private:
    friend class PostgresConnection;
    struct Clear
    {
        void operator()(pg_result *result) const;
    };
    std::unique_ptr<pg_result, Clear> m_result;
};

// Where the service's PostgreSQL database is: postgresql://user@host:port/name. The password is
// never part of it (a command line shows in process lists and logs): libpq reads it from
// PGPASSWORD or from ~/.pgpass (or the file PGPASSFILE names).
struct PostgresAddress
{
    QString user;
    QString host;
    int port = 5432;
    QString database;
    // How long one statement, a wait for a lock, or a transaction left idle may last on a
    // connection to it (the server ends them); none when zero.
    std::chrono::milliseconds statementTimeout{0};

    // The address of url; on a fault nothing, with error set to a message for the user.
    static std::optional<PostgresAddress> parse(const QString &url, QString *error);
    // The address of url; throws ServiceError with the parse error on a fault.
    static PostgresAddress require(const QString &url);
    // The address as a URL (it never holds a password).
    QString toString() const;
};

// One connection to the database, used by the thread that opened it. Every failure is logged
// (without values) and thrown as ServiceError "internal", or "busy" (see fail()). The connection has TCP
// keepalives and a bound on unacknowledged data, so that a database host that vanishes is noticed within
// seconds, and the address's statement time-out.
class PostgresConnection
{
public:
    // Opens the connection; purpose names it in the server's activity list.
    PostgresConnection(const PostgresAddress &address, const QString &purpose);
    ~PostgresConnection();
    PostgresConnection(const PostgresConnection &) = delete;
    PostgresConnection &operator=(const PostgresConnection &) = delete;

    QSqlDatabase &database() { return m_db; }
    // A statement prepared once per connection and kept.
    QSqlQuery &prepared(const QString &sql);
    // Runs sql (no bound values).
    void exec(const QString &sql);
    // Runs a prepared query that was given its values; throws on failure.
    static void run(QSqlQuery &query);
    // Runs sql with its values ("$1", "$2"… in it) sent beside the statement, each as UTF-8 text
    // (a null QByteArray is NULL); throws on failure. For large values: the prepared queries of
    // QtSql write the values into the statement's text, which the server then reads through again,
    // so a few megabytes cost several copies on both sides.
    void execParams(const QByteArray &sql, const QList<QByteArray> &values);
    // Sends such a statement without waiting for its outcome, so that the caller goes on while the
    // server runs it; awaitSent() then waits for it and throws if it failed. The other statements
    // of this class wait for it first; the driver's own calls (database()) must not come between.
    void sendParams(const QByteArray &sql, const QList<QByteArray> &values);
    void awaitSent();
    // Runs such a statement and answers its rows. Unlike a prepared query of QtSql (an SQL
    // PREPARE and EXECUTE, whose rows the server first copies into a store of their own), the rows
    // come straight from the plan; for statements that answer many rows.
    PostgresRows query(const QByteArray &sql, const QList<QByteArray> &values);
    // sql with its "?" placeholders numbered as libpq takes them ($1, $2…); quoted texts are
    // left alone.
    static QByteArray numbered(const QString &sql);
    // Bound values as the texts sent beside a statement: null as NULL, booleans as true and false,
    // anything else as QVariant::toString() in UTF-8.
    static QList<QByteArray> texts(const QVariantList &values);
    // A text as a value sent beside a statement: UTF-8, and never NULL (an empty text is '').
    static QByteArray text(const QString &value);

    // Brings one component's tables to the last of its steps (each a list of statements; step i
    // makes version i + 1), in one transaction. Instances that start together migrate once: the
    // first holds a lock until it commits, the others then find the version done.
    void migrate(const QString &component, const QList<QStringList> &steps);

    // Whether the connection still answers (after a failure: reconnects, once).
    bool reopen();

    // Throws "internal" ("storage failure"), or "busy" for a statement that ran out of the time of
    // the request it runs for (statement_timeout, lock_timeout, which are the requests' time) and
    // when the database does not answer (its server shut down or restarting, the connection lost:
    // nothing of the transaction was stored). sqlState is the error's SQLSTATE where known; driver
    // the connection's, whose state tells whether it was lost.
    [[noreturn]] static void fail(const QString &what, const QString &detail, const QByteArray &sqlState = {},
                                  const QSqlDriver *driver = nullptr);

private:
    QString m_name;
    QSqlDatabase m_db;
    bool m_sent = false; // a statement of sendParams() waits for awaitSent()
    QHash<QString, QSqlQuery> m_statements;
};
