#pragma once

#include "store/postgres_database.h"

#include <QVariantList>

// The connection through which an instance keeps what all instances on one database must agree
// on (cursors, limits, file contents, the token secret). A statement that fails because the
// connection was lost runs once more after reconnecting.
class StateConnection
{
public:
    explicit StateConnection(const PostgresAddress &address);

    // Brings one component's tables up to date (see PostgresConnection::migrate).
    void migrate(const QString &component, const QList<QStringList> &steps);
    // Runs sql with values bound in order; the query stands before its first row. Throws
    // ServiceError "internal" on failure.
    QSqlQuery &run(const QString &sql, const QVariantList &values = {});

private:
    QSqlQuery &attempt(const QString &sql, const QVariantList &values);

    PostgresConnection m_connection;
};
