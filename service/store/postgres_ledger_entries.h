#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

class PostgresConnection;

namespace PostgresLedgerEntries {

// StoreTransaction::ledgerEntriesOf() on PostgreSQL, for an endpoint whose name a text column can
// hold (no U+0000).
QList<QJsonObject> of(PostgresConnection &connection, const QString &domain, bool to, const QString &endpoint,
                      qint64 fromDate, qint64 toDate);

} // namespace PostgresLedgerEntries
