/*
 * Exposes the page's task list as rows: the capitalised name for the display and accessibility
 * roles, and the id under `IdRole`.
 */
#include "project_widgets/tasks_list_model.h"

#include "records/tasks_model.h"
#include "utils/formating.h"

TasksListModel::TasksListModel(RecordList<TasksModel> &tasks, QObject *parent)
    : ObservedListModel<TasksModel>(tasks, parent)
{}

QVariant TasksListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<TasksModel> item = task(index.row());
    // A row outside the list or a column other than 0 gives an empty value for every role.
    if (!item || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return Formating().capitalize(item->name.value_or(QString()));
    case IdRole:
        // A missing id gives the empty string; the delegate keys the ripple on this value.
        return item->id.value_or(QString());
    default:
        return {};
    }
}
