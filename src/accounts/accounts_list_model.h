#pragma once

#include <QAbstractListModel>

#include <memory>

struct AccountModel;

// The rows of the accounts page, one per shown account. A new list of the same accounts in the same
// order updates the rows in place (the view keeps its current row and scroll position); any other
// list resets the model.
class AccountsListModel : public QAbstractListModel
{
    Q_OBJECT
public:
    enum Role { IdRole = Qt::UserRole + 1 };

    using QAbstractListModel::QAbstractListModel;

    void setRows(const QList<std::shared_ptr<AccountModel>> &rows);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;

    // The account of a row; null outside the list.
    std::shared_ptr<AccountModel> account(int row) const;

private:
    QList<std::shared_ptr<AccountModel>> m_rows;
};
