#include "tallet/tallet_employee_model.h"

#include "tallet/desktop_write_tallet_state.h"
#include "utils/formating.h"

TalletEmployeeModel::TalletEmployeeModel(DesktopWriteTalletState &state, int tab, QObject *parent)
    : QAbstractListModel(parent), m_state(state), m_tab(tab)
{}

int TalletEmployeeModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_ids.size());
}

QVariant TalletEmployeeModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString &id = m_ids[index.row()];
    switch (role) {
    case IdRole:
        return id;
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole: {
        const auto employee = m_state.employee(id);
        return employee ? Formating().capitalize(employee->name.value_or(QString())) : QString();
    }
    default:
        return {};
    }
}

void TalletEmployeeModel::refresh()
{
    QStringList ids;
    for (const auto &employee : m_state.tabEmployees(m_tab))
        ids.append(employee->id.value_or(QString()));
    if (ids != m_ids) {
        beginResetModel();
        m_ids = std::move(ids);
        endResetModel();
    } else if (!m_ids.isEmpty()) {
        Q_EMIT dataChanged(index(0), index(int(m_ids.size()) - 1));
    }
}
