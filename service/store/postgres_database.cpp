#include "store/postgres_database.h"

#include "protocol/service_error.h"
#include "store/work_deadline.h"

#include <libpq-fe.h>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QSqlError>
#include <QUrl>
#include <QUuid>
#include <utility>

Q_LOGGING_CATEGORY(lcPostgres, "corvana.store.postgres")

namespace {

constexpr int MaxCachedStatements = 128;
// A connection attempt that gets no answer gives up after this long.
constexpr int ConnectTimeoutSeconds = 5;
// An idle connection is probed after this long, then every interval, and given up after the probes.
constexpr int KeepaliveIdleSeconds = 10;
constexpr int KeepaliveIntervalSeconds = 3;
constexpr int KeepaliveProbes = 3;
// Sent data that stays unacknowledged at least this long ends the connection.
constexpr qint64 UnacknowledgedMs = 15000;
// The advisory lock that one migration at a time holds (a constant of our own choosing).
constexpr qint64 MigrationLock = 0x636f7276616e61; // "corvana"

} // namespace

std::optional<PostgresAddress> PostgresAddress::parse(const QString &url, QString *error)
{
    const QUrl u(url, QUrl::StrictMode);
    const auto refuse = [&](const QString &why) {
        *error = QStringLiteral("--database expects postgresql://user@host:port/name: %1").arg(why);
        return std::nullopt;
    };
    if (!u.isValid() || (u.scheme() != u"postgresql" && u.scheme() != u"postgres"))
        return refuse(QStringLiteral("not such an address"));
    if (!u.password().isEmpty())
        return refuse(QStringLiteral("give the password in PGPASSWORD or ~/.pgpass, not in the address"));
    if (u.hasQuery() || u.hasFragment())
        return refuse(QStringLiteral("options are not accepted"));
    PostgresAddress address;
    address.user = u.userName();
    address.host = u.host();
    address.port = u.port(5432);
    address.database = u.path().mid(1);
    if (address.user.isEmpty() || address.host.isEmpty() || address.database.isEmpty() ||
        address.database.contains(u'/'))
        return refuse(QStringLiteral("the user, the host and the database name are needed"));
    return address;
}

PostgresAddress PostgresAddress::require(const QString &url)
{
    QString error;
    const std::optional<PostgresAddress> address = parse(url, &error);
    if (!address)
        throw ServiceError(ErrorCode::Internal, error);
    return *address;
}

QString PostgresAddress::toString() const
{
    QUrl u;
    u.setScheme(QStringLiteral("postgresql"));
    u.setUserName(user);
    u.setHost(host);
    u.setPort(port);
    u.setPath(u'/' + database);
    return u.toString();
}

PostgresConnection::PostgresConnection(const PostgresAddress &address, const QString &purpose)
    : m_name(QStringLiteral("pg-%1-%2").arg(purpose, QUuid::createUuid().toString(QUuid::WithoutBraces)))
{
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), m_name);
    if (!m_db.isValid())
        fail(QStringLiteral("the PostgreSQL driver of QtSql is missing"), {});
    m_db.setHostName(address.host);
    m_db.setPort(address.port);
    m_db.setUserName(address.user);
    m_db.setDatabaseName(address.database);
    // Statements are prepared once per connection; each run is planned for its own values (a plan
    // made once for any values pages a project's records by walking the whole collection).
    QString options = QStringLiteral("-c client_min_messages=warning -c plan_cache_mode=force_custom_plan");
    if (const qint64 limit = address.statementTimeout.count(); limit > 0) {
        options += QStringLiteral(" -c statement_timeout=%1 -c lock_timeout=%1 "
                                  "-c idle_in_transaction_session_timeout=%1")
                       .arg(limit);
    }
    // A peer that stops answering ends the connection: keepalives while it is idle, and a bound
    // on how long what was sent may stay unacknowledged while a statement runs.
    const qint64 unacknowledged = std::max<qint64>(address.statementTimeout.count(), UnacknowledgedMs);
    m_db.setConnectOptions(QStringLiteral("connect_timeout=%1;application_name=corvana-%2;keepalives=1;"
                                          "keepalives_idle=%3;keepalives_interval=%4;keepalives_count=%5;"
                                          "tcp_user_timeout=%6;options='%7'")
                               .arg(ConnectTimeoutSeconds)
                               .arg(purpose)
                               .arg(KeepaliveIdleSeconds)
                               .arg(KeepaliveIntervalSeconds)
                               .arg(KeepaliveProbes)
                               .arg(unacknowledged)
                               .arg(options));
    // sqlclient_unable_to_establish_sqlconnection: the database is away.
    if (!m_db.open())
        fail(QStringLiteral("cannot connect to %1").arg(address.toString()), m_db.lastError().text(),
             "08001");
}

PostgresConnection::~PostgresConnection()
{
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

namespace {

// The driver's own connection (QSqlDriver::handle(), whose type is named by the struct behind
// PGconn); none when the driver gives none.
PGconn *handleOf(const QSqlDriver *driver)
{
    const QVariant handle = driver->handle();
    if (!handle.isValid() ||
        (qstrcmp(handle.typeName(), "pg_conn*") != 0 && qstrcmp(handle.typeName(), "PGconn*") != 0))
        return nullptr;
    return *static_cast<PGconn *const *>(handle.constData());
}

// Whether the connection of driver is lost (a server that shut down or went away), or was closed
// after such a loss: a statement on a closed connection fails without a word of the server's.
bool connectionLost(const QSqlDriver *driver)
{
    if (!driver->isOpen())
        return true;
    PGconn *connection = handleOf(driver);
    return connection && PQstatus(connection) == CONNECTION_BAD;
}

} // namespace

void PostgresConnection::fail(const QString &what, const QString &detail, const QByteArray &sqlState,
                              const QSqlDriver *driver)
{
    qCWarning(lcPostgres).noquote() << "storage failure:" << what << detail;
    // query_canceled and lock_not_available: a statement or lock timeout once the request's time is
    // up (a statement cancelled from outside before it stays a failure)
    if ((sqlState == "57014" || sqlState == "55P03") && WorkDeadline::passed())
        throw tooLate();
    // Connection exceptions (class 08), and the server shutting down, crashed or starting up.
    if (sqlState.startsWith("08") || sqlState == "57P01" || sqlState == "57P02" || sqlState == "57P03" ||
        (driver && connectionLost(driver)))
        throw databaseAway();
    throw ServiceError(ErrorCode::Internal, QStringLiteral("storage failure"));
}

QSqlQuery &PostgresConnection::prepared(const QString &sql)
{
    awaitSent();
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    if (m_statements.size() >= MaxCachedStatements)
        m_statements.clear();
    QSqlQuery q(m_db);
    if (!q.prepare(sql))
        fail(QStringLiteral("cannot prepare a statement"), q.lastError().text(),
             q.lastError().nativeErrorCode().toUtf8(), m_db.driver());
    return *m_statements.insert(sql, q);
}

void PostgresConnection::exec(const QString &sql)
{
    awaitSent();
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        fail(QStringLiteral("a statement failed"), q.lastError().text(),
             q.lastError().nativeErrorCode().toUtf8(), m_db.driver());
}

namespace {

// The driver's own connection, so that statements sent through libpq run in the driver's
// transaction.
PGconn *driverConnection(QSqlDatabase &db)
{
    PGconn *connection = handleOf(db.driver());
    if (!connection)
        PostgresConnection::fail(QStringLiteral("the PostgreSQL driver gives no connection"), {});
    return connection;
}

} // namespace

PostgresRows::PostgresRows(pg_result *result) : m_result(result) {}

void PostgresRows::Clear::operator()(pg_result *result) const
{
    PQclear(result);
}

int PostgresRows::size() const
{
    return PQntuples(m_result.get());
}

bool PostgresRows::isNull(int row, int column) const
{
    return PQgetisnull(m_result.get(), row, column);
}

QByteArray PostgresRows::text(int row, int column) const
{
    if (isNull(row, column))
        return {};
    return QByteArray(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column));
}

qint64 PostgresRows::integer(int row, int column) const
{
    return QByteArrayView(PQgetvalue(m_result.get(), row, column), PQgetlength(m_result.get(), row, column))
        .toLongLong();
}

namespace {

// libpq's parameter values: each text's bytes, or NULL for a null text.
QList<const char *> pointersTo(const QList<QByteArray> &values)
{
    QList<const char *> texts;
    texts.reserve(values.size());
    for (const QByteArray &value : values)
        texts.append(value.isNull() ? nullptr : value.constData());
    return texts;
}

} // namespace

PostgresRows PostgresConnection::query(const QByteArray &sql, const QList<QByteArray> &values)
{
    awaitSent();
    PGconn *connection = driverConnection(m_db);
    const QList<const char *> texts = pointersTo(values);
    PostgresRows rows(PQexecParams(connection, sql.constData(), int(texts.size()), nullptr, texts.constData(),
                                   nullptr, nullptr, 0));
    if (PQresultStatus(rows.m_result.get()) != PGRES_TUPLES_OK)
        fail(QStringLiteral("a statement failed"), QString::fromUtf8(PQerrorMessage(connection)),
             PQresultErrorField(rows.m_result.get(), PG_DIAG_SQLSTATE), m_db.driver());
    return rows;
}

QByteArray PostgresConnection::numbered(const QString &sql)
{
    QByteArray out;
    out.reserve(sql.size() + 16);
    const QByteArray utf8 = sql.toUtf8();
    bool quoted = false;
    int placeholder = 0;
    for (const char c : utf8) {
        if (c == '\'')
            quoted = !quoted;
        if (c == '?' && !quoted)
            out += '$' + QByteArray::number(++placeholder);
        else
            out += c;
    }
    return out;
}

QList<QByteArray> PostgresConnection::texts(const QVariantList &values)
{
    QList<QByteArray> texts;
    texts.reserve(values.size());
    for (const QVariant &value : values) {
        if (value.isNull())
            texts.append(QByteArray());
        else if (value.typeId() == QMetaType::Bool)
            texts.append(value.toBool() ? "true" : "false");
        else
            texts.append(text(value.toString()));
    }
    return texts;
}

QByteArray PostgresConnection::text(const QString &value)
{
    QByteArray utf8 = value.toUtf8();
    return utf8.isNull() ? QByteArray("", 0) : utf8; // a null QByteArray would be sent as NULL
}

void PostgresConnection::execParams(const QByteArray &sql, const QList<QByteArray> &values)
{
    sendParams(sql, values);
    awaitSent();
}

void PostgresConnection::sendParams(const QByteArray &sql, const QList<QByteArray> &values)
{
    awaitSent();
    PGconn *connection = driverConnection(m_db);
    const QList<const char *> texts = pointersTo(values);
    if (!PQsendQueryParams(connection, sql.constData(), int(texts.size()), nullptr, texts.constData(),
                           nullptr, nullptr, 0))
        fail(QStringLiteral("a statement could not be sent"), QString::fromUtf8(PQerrorMessage(connection)),
             {}, m_db.driver());
    m_sent = true;
}

void PostgresConnection::awaitSent()
{
    if (!std::exchange(m_sent, false))
        return;
    PGconn *connection = driverConnection(m_db);
    QString error;
    QByteArray sqlState;
    // Every result is read, so that the connection is free again whatever happened.
    while (PGresult *result = PQgetResult(connection)) {
        const ExecStatusType status = PQresultStatus(result);
        if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK && error.isEmpty()) {
            error = QString::fromUtf8(PQresultErrorMessage(result));
            sqlState = PQresultErrorField(result, PG_DIAG_SQLSTATE);
        }
        PQclear(result);
    }
    if (!error.isEmpty())
        fail(QStringLiteral("a statement failed"), error, sqlState, m_db.driver());
}

void PostgresConnection::run(QSqlQuery &query)
{
    if (!query.exec())
        fail(QStringLiteral("a statement failed"), query.lastError().text(),
             query.lastError().nativeErrorCode().toUtf8(), query.driver());
}

void PostgresConnection::migrate(const QString &component, const QList<QStringList> &steps)
{
    if (!m_db.transaction())
        fail(QStringLiteral("cannot begin a migration"), m_db.lastError().text());
    try {
        exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(MigrationLock));
        exec(QStringLiteral("CREATE TABLE IF NOT EXISTS schema_versions(component TEXT PRIMARY KEY, "
                            "version INTEGER NOT NULL)"));
        QSqlQuery q(m_db);
        q.prepare(QStringLiteral("SELECT version FROM schema_versions WHERE component = ?"));
        q.addBindValue(component);
        run(q);
        const int version = q.next() ? q.value(0).toInt() : 0;
        q.finish();
        if (version > steps.size())
            throw ServiceError(ErrorCode::Internal, QStringLiteral("the database is from a newer version"));
        for (qsizetype step = version; step < steps.size(); ++step) {
            for (const QString &sql : steps.at(step))
                exec(sql);
        }
        if (version < steps.size()) {
            QSqlQuery w(m_db);
            w.prepare(QStringLiteral("INSERT INTO schema_versions(component, version) VALUES(?, ?) "
                                     "ON CONFLICT(component) DO UPDATE SET version = excluded.version"));
            w.addBindValue(component);
            w.addBindValue(int(steps.size()));
            run(w);
        }
    } catch (...) {
        m_db.rollback();
        throw;
    }
    if (!m_db.commit())
        fail(QStringLiteral("cannot commit a migration"), m_db.lastError().text());
}

bool PostgresConnection::reopen()
{
    QSqlQuery probe(m_db);
    if (m_db.isOpen() && probe.exec(QStringLiteral("SELECT 1")))
        return true;
    m_statements.clear();
    m_db.close();
    return m_db.open();
}
