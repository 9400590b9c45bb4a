/*
 * Runs one filterData request on the ledger collection for the employee, the date range and the
 * currency, and hands the result to done.
 */
#include "employees/employee_statement_fetch.h"

#include "records/ledger_model.h"
#include "server/read_records.h"
#include "server/server.h"
#include "tallet/employee_month_loader.h"

#include <QJsonObject>

void fetchFilteredData(QObject *context, const QString &employeeId, const StatementQuery &query,
                       const std::function<void(StatementRecords)> &done)
{
    // A query without a loading callback gets a no-op, so the calls below need no checks.
    const auto setLoading = query.setLoading ? query.setLoading : [](bool) {};
    setLoading(true);
    // The dates go as epoch milliseconds in doubles, the JSON number type.
    const QJsonObject vars{{"startdate", double(query.startDate.toMSecsSinceEpoch())},
                           {"enddate", double(query.endDate.toMSecsSinceEpoch())},
                           {"employeid", employeeId},
                           {"currency", query.currency}};
    server().filterData.run(
        context,
        [setLoading, done] {
            setLoading(false);
            done(std::nullopt);
        },
        [setLoading, done](const QJsonArray &answer) {
            QList<std::shared_ptr<LedgerModel>> read = readRecords<LedgerModel>(answer);
            sortNewestFirst(read);
            QList<LedgerModel> records;
            records.reserve(read.size());
            for (const std::shared_ptr<LedgerModel> &record : std::as_const(read))
                records.append(*record);
            setLoading(false);
            done(std::move(records));
        },
        {{"collection", "ledger"},
         {"query", EmployeeMonth::query() + QStringLiteral(" AND (r.currency == @currency)")},
         {"vars", vars}});
}
