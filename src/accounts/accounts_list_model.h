#pragma once

#include "shell/controls/snapshot_list_model.h"

#include <memory>

struct AccountModel;

// The rows of the accounts page, one per shown account.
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
