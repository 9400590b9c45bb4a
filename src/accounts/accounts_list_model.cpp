/*
 * Serves the accounts list's display, accessible and tooltip texts from the same helpers the row
 * painter uses, and the record's "_id" under `IdRole`.
 */
#include "accounts/accounts_list_model.h"

#include "accounts/accounts_list_item.h"
#include "records/account_model.h"

QVariant AccountsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<AccountModel> row = account(index.row());
    // An invalid index has row -1, for which `account` gives null, so the row is fetched before
    // the check without harm.
    if (!index.isValid() || !row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return AccountsListItem::title(*row);
    case Qt::ToolTipRole:
        return AccountsListItem::subtitle(*row);
    case IdRole:
        return row->id.value_or(QString());
    default:
        return {};
    }
}
