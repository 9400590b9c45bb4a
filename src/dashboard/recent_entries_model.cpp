/*
 * Turns a RecentDayState's filtered entries into list rows, each pairing a ledger entry with its
 * employee when the model looks employees up. Every change of entries, search text or, for
 * employee rows, the employee list rebuilds all rows at once and resets the model, so views reread
 * everything. entry and employee give delegates the objects behind a row.
 */
#include "dashboard/recent_entries_model.h"

#include "dashboard/recent_day_state.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QHash>

RecentEntriesModel::RecentEntriesModel(RecentDayState &state, bool employeeRowsOnly, QObject *parent)
    : QAbstractListModel(parent), m_state(state), m_employeeRowsOnly(employeeRowsOnly)
{
    state.entries.listen(this, [this] { rebuild(); });
    state.searchText.listen(this, [this] { rebuild(); });
    if (employeeRowsOnly)
        employeeList().listen(this, [this] { rebuild(); });
    rebuild();
}

int RecentEntriesModel::rowCount(const QModelIndex &parent) const
{
    // A flat list: a valid parent has no children.
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant RecentEntriesModel::data(const QModelIndex &index, int role) const
{
    // Invalid indexes and child indexes return an empty value before any row is dereferenced.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const LedgerModel &entry = *m_rows.at(index.row()).entry;
    switch (role) {
    case IdRole:
        return entry.id.toString();
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return entry.description.toString();
    default:
        return {};
    }
}

std::shared_ptr<LedgerModel> RecentEntriesModel::entry(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).entry : nullptr;
}

std::shared_ptr<EmployeeModel> RecentEntriesModel::employee(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row).employee : nullptr;
}

void RecentEntriesModel::rebuild()
{
    QHash<QString, std::shared_ptr<EmployeeModel>> employees;
    if (m_employeeRowsOnly) {
        for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value()) {
            const QString id = employee->id.value_or(QString());
            // Only the first employee seen with each id enters the lookup, so later duplicates are
            // ignored.
            if (!employees.contains(id))
                employees.insert(id, employee);
        }
    }
    QList<Row> rows;
    for (const std::shared_ptr<LedgerModel> &entry : m_state.filteredEntries()) {
        if (!m_employeeRowsOnly) {
            rows.append({entry, nullptr});
            continue;
        }
        // Entries are matched on the text of their from field; no match means no row.
        std::shared_ptr<EmployeeModel> employee = employees.value(entry->from.toString());
        if (employee)
            rows.append({entry, std::move(employee)});
    }
    // A full reset rather than row inserts and removals, since any part of the list may change at
    // once.
    beginResetModel();
    m_rows = std::move(rows);
    endResetModel();
}
