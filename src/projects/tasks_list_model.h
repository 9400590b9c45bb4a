#pragma once

#include "utils/global_state.h"

#include <QAbstractListModel>

#include <memory>

struct TasksModel;

// The rows of a page's work-item list, one per item in the list's order. The model follows each
// change of the observable list row by row (append, replace, remove) and resets only when the
// whole list is replaced; it keeps its own copy of the row order so that its views always see the
// rows of the last announced change.
class TasksListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit TasksListModel(RecordList<TasksModel> &tasks, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The item of a row; null outside the list.
    std::shared_ptr<TasksModel> task(int row) const;

private:
    void follow();

    RecordList<TasksModel> &m_tasks;
    QList<std::shared_ptr<TasksModel>> m_rows;
};
