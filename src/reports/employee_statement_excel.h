#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "reports/workbook_writer.h"

#include <QFuture>
#include <QList>
#include <QString>

// The statement of one employee as a workbook: one sheet named after `title` holding the name, the
// period, the records table under its bold, centred header and, after an empty row, the hour totals;
// every cell a text. Saved into the Downloads folder as the employee's name (or "Personel"), "_", the
// time in milliseconds and ".xlsx". The texts are made here, the workbook is written on a worker
// thread. Failures (a time that cannot be read, no bytes from the writer, the saving) are shown to
// the user. The completion finishes when the file is saved or the failure shown.
QFuture<void> generateEmployeeStatementExcel(const QString &title, const EmployeeModel &employee,
                                             const QString &period, const QList<LedgerModel> &records);

// The sheet of the statement, made on the user-interface thread. Throws TimeFormatError.
WorkbookSheet employeeStatementSheet(const QString &title, const EmployeeModel &employee,
                                     const QString &period, const QList<LedgerModel> &records);
