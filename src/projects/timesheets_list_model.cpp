/*
 * Presents a RecordList of ledger entries as list rows and keeps a table of employees by id, so
 * each row can name the employee given in its "from" field. When the employee list changes, the
 * table is rebuilt and every row is reported changed, so views repaint the names.
 */
#include "projects/timesheets_list_model.h"

#include "projects/project_timesheet_row.h"
#include "records/ledger_model.h"
#include "records/records_by_id.h"
#include "utils/formating.h"

TimesheetsListModel::TimesheetsListModel(RecordList<LedgerModel> &timesheets, QObject *parent)
    : ObservedListModel<LedgerModel>(timesheets, parent), m_employees(recordsById(employeeList().value()))
{
    employeeList().listen(this, [this] {
        m_employees = recordsById(employeeList().value());
        // With no rows, index(rowCount() - 1) would be invalid, so no signal is sent.
        if (rowCount() > 0)
            Q_EMIT dataChanged(index(0), index(rowCount() - 1));
    });
}

const EmployeeModel *TimesheetsListModel::employee(int row) const
{
    const std::shared_ptr<LedgerModel> entry = record(row);
    // An id missing from the table gives an empty pointer, so the result is nullptr.
    return entry ? m_employees.value(entry->from.toString()).get() : nullptr;
}

QVariant TimesheetsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<LedgerModel> entry = record(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        // A date that is not a number gives an invalid QDateTime, which is passed to formatDate as
        // it is.
        const QDateTime date = entry->date.isDouble()
                                   ? QDateTime::fromMSecsSinceEpoch(qint64(entry->date.toDouble()))
                                   : QDateTime();
        // The display and accessible text is the employee's title, a comma and the formatted date.
        return ProjectTimesheetRow::title(employee(index.row())) + QStringLiteral(", ") +
               Formating().formatDate(date);
    }
    case IdRole:
        return entry->id.toString();
    default:
        return {};
    }
}
