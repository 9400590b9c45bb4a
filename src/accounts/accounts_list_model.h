#pragma once

#include "shell/controls/snapshot_list_model.h"

#include <memory>

struct AccountModel;

// The rows of the accounts page, one per shown account. A new list of the same accounts in the same
// order updates the rows in place (the view keeps its current row and scroll position); any other
// list resets the model.
class AccountsListModel : public SnapshotListModel<AccountModel>
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using SnapshotListModel<AccountModel>::SnapshotListModel;

    QVariant data(const QModelIndex &index, int role) const override;

    // The account of a row; null outside the list.
    std::shared_ptr<AccountModel> account(int row) const { return record(row); }
};
