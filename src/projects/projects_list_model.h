#pragma once

#include "shell/controls/snapshot_list_model.h"

struct ProjectModel;

// The rows of the projects page, one per shown project.
class ProjectsListModel : public SnapshotListModel<ProjectModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using SnapshotListModel<ProjectModel>::SnapshotListModel;

    QVariant data(const QModelIndex &index, int role) const override;
};
