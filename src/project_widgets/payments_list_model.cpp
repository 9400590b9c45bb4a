#include "project_widgets/payments_list_model.h"

#include "project_widgets/project_payment_list_item.h"
#include "records/ledger_model.h"

PaymentsListModel::PaymentsListModel(RecordList<LedgerModel> &payments, QObject *parent)
    : ObservedListModel<LedgerModel>(payments, parent)
{}

QVariant PaymentsListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<LedgerModel> entry = record(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return describe(*entry);
    case IdRole:
        return entry->id.toString();
    default:
        return {};
    }
}

QString PaymentsListModel::describe(const LedgerModel &entry)
{
    return ProjectPaymentListItem::dateText(entry) + QStringLiteral(", ") +
           ProjectPaymentListItem::amountText(entry);
}
