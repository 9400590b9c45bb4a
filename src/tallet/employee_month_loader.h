#pragma once

#include <QString>

class MonthLoader;
class QObject;

// The ledger records of one employee in a month, as the timesheet form, the movement list and the
// account summary load them.
namespace EmployeeMonth {

// The filter: the employee's live records in [startdate, enddate), leaving or reaching him.
const QString &query();

// A loader of `employeeId`'s months. Once a month is chosen it loads that month again when a pushed
// ledger record of the employee falls into it, when the employee's record is pushed (his balance
// moves with every record stored for him), and after each reconnection of the push channel (pushes
// may have been missed meanwhile); the pushes of one write load once.
MonthLoader *loader(const QString &employeeId, QObject *parent);

} // namespace EmployeeMonth
