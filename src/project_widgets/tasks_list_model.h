#pragma once

#include "shell/controls/observed_list_model.h"

struct TasksModel;

// The rows of a page's work-item list, one per item in the list's order.
class TasksListModel : public ObservedListModel<TasksModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit TasksListModel(RecordList<TasksModel> &tasks, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

    // The item of a row; null outside the list.
    std::shared_ptr<TasksModel> task(int row) const { return record(row); }
};
