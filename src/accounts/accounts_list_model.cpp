#include "accounts/accounts_list_model.h"

#include "accounts/accounts_list_item.h"
#include "records/account_model.h"

namespace {

QString idOf(const std::shared_ptr<AccountModel> &account)
{
    return account ? account->id.value_or(QString()) : QString();
}

} // namespace

void AccountsListModel::setRows(const QList<std::shared_ptr<AccountModel>> &rows)
{
    const bool sameRows = rows.size() == m_rows.size() &&
                          std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(),
                                     [](const auto &a, const auto &b) { return idOf(a) == idOf(b); });
    if (!sameRows) {
        beginResetModel();
        m_rows = rows;
        endResetModel();
        return;
    }
    m_rows = rows;
    if (!m_rows.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_rows.size()) - 1));
}

int AccountsListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant AccountsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<AccountModel> row = account(index.row());
    if (!index.isValid() || !row)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return AccountsListItem::title(*row);
    case Qt::ToolTipRole:
        return AccountsListItem::subtitle(*row);
    case IdRole:
        return idOf(row);
    default:
        return {};
    }
}

std::shared_ptr<AccountModel> AccountsListModel::account(int row) const
{
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}
