#pragma once

#include "shell/controls/snapshot_list_model.h"
#include "utils/global_state.h"

#include <functional>

struct LedgerModel;

// The rows of a money tab of the project page, newest first by "date"; records of one date keep the
// list's order. The page's list itself keeps its order.
class LedgerByDateListModel : public SnapshotListModel<LedgerModel>
{
    Q_OBJECT
public:
    // The roles of PaymentsListModel.
    enum Role { IdRole = Qt::UserRole + 1 };
    // A row's text for screen readers.
    using Describe = std::function<QString(const LedgerModel &entry)>;

    LedgerByDateListModel(RecordList<LedgerModel> &entries, Describe describe, QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role) const override;

private:
    void sortRows();

    RecordList<LedgerModel> &m_entries;
    Describe m_describe;
};
