/*
 * Exposes the picker state's listed employees as a flat list model. reload takes a fresh snapshot
 * of the rows; ticks are not stored but read from the state on every data call, so refreshTicks
 * only has to announce them.
 */
#include "employee_widgets/employee_select_model.h"

#include "records/employee_model.h"

EmployeeSelectModel::EmployeeSelectModel(EmployeeSelectPopState &state, QObject *parent)
    : QAbstractListModel(parent), m_state(state)
{
    reload();
}

void EmployeeSelectModel::reload()
{
    beginResetModel();
    m_rows = m_state.listedEmployees();
    endResetModel();
}

void EmployeeSelectModel::refreshTicks()
{
    // An empty list emits nothing, since index(0) would be invalid.
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1), {Qt::CheckStateRole});
}

int EmployeeSelectModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant EmployeeSelectModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const EmployeeModel &employee = *m_rows.at(index.row());
    const QString id = employee.id.value_or(QString());
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return employee.name.value_or(QString());
    case Qt::CheckStateRole:
        // Read live from the shared selection, so a tick reflects the latest tap.
        return m_state.isSelected(id) ? Qt::Checked : Qt::Unchecked;
    case IdRole:
        return id;
    case ImageRole:
        return employee.image.value_or(QString());
    case GenderRole:
        return employee.gender;
    default:
        return {};
    }
}
