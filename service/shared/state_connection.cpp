#include "shared/state_connection.h"

#include "protocol/service_error.h"

#include <QSqlQuery>

StateConnection::StateConnection(const PostgresAddress &address)
    : m_connection(address, QStringLiteral("state"))
{}

void StateConnection::migrate(const QString &component, const QList<QStringList> &steps)
{
    m_connection.migrate(component, steps);
}

QSqlQuery &StateConnection::run(const QString &sql, const QVariantList &values)
{
    try {
        return attempt(sql, values);
    } catch (const ServiceError &) {
        // Only a lost connection earns a second try: a statement the server refused would fail
        // again, and one it ran (a count of a limit) must not count twice.
        if (QSqlQuery(m_connection.database()).exec(QStringLiteral("SELECT 1")) || !m_connection.reopen())
            throw;
        return attempt(sql, values);
    }
}

QSqlQuery &StateConnection::attempt(const QString &sql, const QVariantList &values)
{
    QSqlQuery &query = m_connection.prepared(sql);
    for (qsizetype i = 0; i < values.size(); ++i)
        query.bindValue(int(i), values.at(i));
    PostgresConnection::run(query);
    return query;
}
