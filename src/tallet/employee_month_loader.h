#pragma once

#include <QString>

class MonthLoader;
class QObject;

// The ledger records of one employee in a month, as the timesheet form, the movement list and the
// account summary load them.
namespace EmployeeMonth {

// The filter: the employee's live records in [startdate, enddate), leaving or reaching him.
const QString &query();

// A loader of `employeeId`'s months. Once a month is chosen its rows take every pushed ledger entry
// in place (the session's LedgerEngine: the entry itself, and the balances of the rows after it)
// and load again after each reconnection of the push channel (pushes may have been missed meanwhile).
MonthLoader *loader(const QString &employeeId, QObject *parent);

} // namespace EmployeeMonth
