#include "projects/expenses_list_model.h"

#include "project_widgets/project_payment_list_item.h"
#include "projects/project_expenses_list_item.h"
#include "records/ledger_model.h"

#include <algorithm>

ExpensesListModel::ExpensesListModel(RecordList<LedgerModel> &expenses, QObject *parent)
    : SnapshotListModel<LedgerModel>(parent), m_expenses(expenses)
{
    expenses.listen(this, [this] { sortRows(); });
    sortRows();
}

void ExpensesListModel::sortRows()
{
    QList<std::shared_ptr<LedgerModel>> rows = m_expenses.value();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a->date.toDouble() > b->date.toDouble(); });
    setRows(rows);
}

QVariant ExpensesListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<LedgerModel> entry = record(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return ProjectPaymentListItem::dateText(*entry) + QStringLiteral(", ") +
               ProjectExpensesListItem::category(*entry).name + QStringLiteral(", ") +
               ProjectPaymentListItem::amountText(*entry);
    case IdRole:
        return entry->id.toString();
    default:
        return {};
    }
}
