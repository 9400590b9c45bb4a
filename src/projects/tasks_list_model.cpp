/*
 * Exposes a work-item list to Qt views as a one-column list model. It copies the list's rows at
 * construction. Then, on each change of the observable list, it applies that change to its copy
 * between the matching begin/end calls, so views learn exactly which row changed.
 */
#include "projects/tasks_list_model.h"

#include "records/tasks_model.h"
#include "utils/formating.h"

TasksListModel::TasksListModel(RecordList<TasksModel> &tasks, QObject *parent)
    : QAbstractListModel(parent), m_tasks(tasks), m_rows(tasks.value())
{
    // follow reads only lastChange, so each notification must describe exactly one change, applied
    // to the copy in the same order.
    tasks.listen(this, [this] { follow(); });
}

int TasksListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant TasksListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<TasksModel> item = task(index.row());
    // An out-of-range row or any column but 0 gives an empty variant.
    if (!item || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Formating().capitalize(item->name.value_or(QString()));
    case IdRole:
        return item->id.value_or(QString());
    default:
        return {};
    }
}

std::shared_ptr<TasksModel> TasksListModel::task(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

void TasksListModel::follow()
{
    const ListChange change = m_tasks.lastChange();
    const int row = int(change.row);
    switch (change.kind) {
    case ListChange::Appended:
        // The copy is changed between beginInsertRows and endInsertRows, so views see the row
        // count and the data move together.
        beginInsertRows({}, row, row);
        m_rows.append(m_tasks.at(row));
        endInsertRows();
        return;
    case ListChange::Replaced:
        // A replacement keeps the row count, so only dataChanged is emitted.
        m_rows[row] = m_tasks.at(row);
        Q_EMIT dataChanged(index(row), index(row));
        return;
    case ListChange::Removed:
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
        return;
    case ListChange::Reset:
        beginResetModel();
        // A reset copies the whole list again.
        m_rows = m_tasks.value();
        endResetModel();
        return;
    }
}
