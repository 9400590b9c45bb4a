/*
 * Hands out month loaders for one employee's ledger records, all built on a single shared filter
 * string.
 */
#include "tallet/employee_month_loader.h"

#include "server/month_loader.h"

namespace EmployeeMonth {

const QString &query()
{
    static const QString filter = QStringLiteral(
        "(r.date >= @startdate) AND (r.date < @enddate) AND (r._from == @employeid OR r._to == @employeid) "
        "AND (r.archived != true)");
    return filter;
}

MonthLoader *loader(const QString &employeeId, QObject *parent)
{
    // The parameter name passed here must match @employeid in the filter, spelling included.
    return new MonthLoader(query(), QStringLiteral("employeid"), employeeId, parent);
}

} // namespace EmployeeMonth
