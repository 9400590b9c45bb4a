#include "store/postgres_ledger_entries.h"

#include "store/condition.h"
#include "store/postgres_database.h"
#include "store/record_store.h"

#include <QJsonDocument>

namespace PostgresLedgerEntries {

QList<QJsonObject> of(PostgresConnection &connection, const QString &domain, bool to, const QString &endpoint,
                      qint64 fromDate, qint64 toDate)
{
    // Ordered as the endpoint's index is, so that the planner walks that index whatever its
    // statistics say. Ordered by seq, as pages are, a plan made with statistics from before the
    // company's entries were stored (an upgrade of data that an earlier release wrote) walked all
    // of the company's entries for each day. The dates are bounded inclusively on the column, whose
    // values round as the bound's do, and the condition then decides on the documents.
    static const QByteArray sql[2] = {
        QByteArrayLiteral(
            "SELECT doc FROM records WHERE domain = $1 AND collection = 'ledger' AND m__from = $2 "
            "AND m_date >= $3 AND m_date <= $4 ORDER BY m__from, m_date"),
        QByteArrayLiteral(
            "SELECT doc FROM records WHERE domain = $1 AND collection = 'ledger' AND m__to = $2 "
            "AND m_date >= $3 AND m_date <= $4 ORDER BY m__to, m_date")};
    const PostgresRows rows = connection.query(
        sql[to ? 1 : 0],
        {PostgresConnection::text(domain), PostgresConnection::text(endpoint),
         QByteArray::number(double(fromDate), 'g', 17), QByteArray::number(double(toDate), 'g', 17)});
    const Condition condition = StoreTransaction::ledgerEntriesCondition(to, endpoint, fromDate, toDate);
    QList<QJsonObject> entries;
    for (int row = 0; row < rows.size(); ++row) {
        QJsonObject entry = QJsonDocument::fromJson(rows.text(row, 0)).object();
        if (condition.matches(entry))
            entries.append(std::move(entry));
    }
    return entries;
}

} // namespace PostgresLedgerEntries
