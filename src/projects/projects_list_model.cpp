/*
 * Serves the projects page's rows from a `SnapshotListModel`: column 0 of a row holding a project
 * gives its title, its owner as tooltip and its id under `IdRole`.
 */
#include "projects/projects_list_model.h"

#include "projects/project_list_item.h"
#include "records/project_model.h"

QVariant ProjectsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<ProjectModel> project = record(index.row());
    // Rows without a project and any column but 0 give an empty `QVariant` for every role.
    if (!project || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ProjectListItem::title(*project);
    case Qt::ToolTipRole:
        return ProjectListItem::owner(*project);
    case IdRole:
        return project->id.value_or(QString());
    default:
        return {};
    }
}
