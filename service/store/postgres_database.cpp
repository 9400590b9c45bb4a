#include "store/postgres_database.h"

#include "protocol/service_error.h"

#include <QLoggingCategory>
#include <QSqlError>
#include <QUrl>
#include <QUuid>

Q_LOGGING_CATEGORY(lcPostgres, "corvana.store.postgres")

namespace {

constexpr int MaxCachedStatements = 128;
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
    m_db.setConnectOptions(QStringLiteral("connect_timeout=10;application_name=corvana-%1;"
                                          "options='-c client_min_messages=warning "
                                          "-c plan_cache_mode=force_custom_plan'")
                               .arg(purpose));
    if (!m_db.open())
        fail(QStringLiteral("cannot connect to %1").arg(address.toString()), m_db.lastError().text());
}

PostgresConnection::~PostgresConnection()
{
    m_statements.clear();
    m_db.close();
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

void PostgresConnection::fail(const QString &what, const QString &detail)
{
    qCWarning(lcPostgres).noquote() << "storage failure:" << what << detail;
    throw ServiceError(ErrorCode::Internal, QStringLiteral("storage failure"));
}

QSqlQuery &PostgresConnection::prepared(const QString &sql)
{
    auto it = m_statements.find(sql);
    if (it != m_statements.end())
        return *it;
    if (m_statements.size() >= MaxCachedStatements)
        m_statements.clear();
    QSqlQuery q(m_db);
    if (!q.prepare(sql))
        fail(QStringLiteral("cannot prepare a statement"), q.lastError().text());
    return *m_statements.insert(sql, q);
}

void PostgresConnection::exec(const QString &sql)
{
    QSqlQuery q(m_db);
    if (!q.exec(sql))
        fail(QStringLiteral("a statement failed"), q.lastError().text());
}

void PostgresConnection::run(QSqlQuery &query)
{
    if (!query.exec())
        fail(QStringLiteral("a statement failed"), query.lastError().text());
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
