#pragma once

#include "shell/controls/snapshot_list_model.h"
#include "utils/global_state.h"

struct LedgerModel;

// The rows of a project's expense list, newest first by "date"; records of one date keep the list's
// order. The page's list itself keeps its order.
class ExpensesListModel : public SnapshotListModel<LedgerModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    explicit ExpensesListModel(RecordList<LedgerModel> &expenses, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    void sortRows();

    RecordList<LedgerModel> &m_expenses;
};
