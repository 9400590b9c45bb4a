#pragma once

#include "records/ledger_model.h"

// A timesheet entry: from an employee to "accounts/claims", tagged "tallet". An employee's other
// entries (an expense he paid, a payment to him) are none.
inline bool isTimesheetEntry(const LedgerModel &record)
{
    return record.from.toString().startsWith(QLatin1String("employees/")) &&
           record.to.toString() == QLatin1String("accounts/claims") &&
           hasTag(record, QStringLiteral("tallet"));
}
