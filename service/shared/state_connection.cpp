#include "shared/state_connection.h"

#include "protocol/service_error.h"

#include <QSqlQuery>

StateConnection::StateConnection(PostgresAddress address) : m_address(std::move(address)) {}

StateConnection::~StateConnection() = default;

PostgresConnection &StateConnection::connection()
{
    if (!m_connection)
        m_connection = std::make_unique<PostgresConnection>(m_address, QStringLiteral("state"));
    return *m_connection;
}

void StateConnection::migrate(const QString &component, const QList<QStringList> &steps)
{
    connection().migrate(component, steps);
}

QSqlQuery &StateConnection::run(const QString &sql, const QVariantList &values)
{
    try {
        return attempt(sql, values);
    } catch (const ServiceError &) {
        // Only a lost connection earns a second try: a statement the server refused would fail
        // again, and one it ran (a count of a limit) must not count twice.
        if (!m_connection || QSqlQuery(m_connection->database()).exec(QStringLiteral("SELECT 1")) ||
            !m_connection->reopen())
            throw;
        return attempt(sql, values);
    }
}

QSqlQuery &StateConnection::attempt(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = connection().prepared(sql);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    PostgresConnection::run(query);
    return query;
}
