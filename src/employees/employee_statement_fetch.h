#pragma once

#include "reports/employee_statement_dialog_state.h"

// The statement records of the employee `employeeId`: his live ledger records in the query's
// currency with a date in [startDate, endDate), newest first (equal dates newest created first),
// every page gathered. `setLoading` is called with true before the request and with false once
// it has answered, failed or not; a failure (reported by the request) gives nothing. Nothing is
// called once `context` is gone.
void fetchFilteredData(QObject *context, const QString &employeeId, const StatementQuery &query,
                       const std::function<void(StatementRecords)> &done);
