#pragma once

#include "store/postgres_database.h"

#include <memory>
#include <QVariantList>

// The connection through which an instance keeps what all instances on one database must agree
// on (cursors, limits, file contents, the token secret). It connects at its first statement, on
// the thread that runs it (the one thread that may use it); a statement that fails because the
// connection was lost runs once more after reconnecting.
class StateConnection
{
public:
    explicit StateConnection(PostgresAddress address);
    ~StateConnection();

    // Brings one component's tables up to date (see PostgresConnection::migrate).
    void migrate(const QString &component, const QList<QStringList> &steps);
    // Runs sql with values bound in order; the query stands before its first row. Throws
    // ServiceError "internal" on failure.
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});

private:
    PostgresConnection &connection();
    QSqlQuery &attempt(const QString &sql, const QVariantList &values);

    PostgresAddress m_address;
    std::unique_ptr<PostgresConnection> m_connection;
};
