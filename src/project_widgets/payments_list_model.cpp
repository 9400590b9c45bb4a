/*
 * A list model over a page's payment records; rowData is static and takes the description as a
 * function, so other ledger lists can answer in the same way with their own text.
 */
#include "project_widgets/payments_list_model.h"

#include "project_widgets/project_payment_list_item.h"
#include "records/ledger_model.h"

PaymentsListModel::PaymentsListModel(RecordList<LedgerModel> &payments, QObject *parent)
    : ObservedListModel<LedgerModel>(payments, parent)
{}

QVariant PaymentsListModel::data(const QModelIndex &index, int role) const
{
    return rowData(record(index.row()).get(), index, role, &PaymentsListModel::describe);
}

QVariant PaymentsListModel::rowData(const LedgerModel *entry, const QModelIndex &index, int role,
                                    const std::function<QString(const LedgerModel &)> &description)
{
    // A missing record or any column other than 0 answers an empty QVariant for every role.
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        // Screen readers get the same text as the display.
        return description(*entry);
    case IdRole:
        return entry->id.toString();
    default:
        return {};
    }
}

QString PaymentsListModel::describe(const LedgerModel &entry)
{
    // The result is the date text and the amount text joined by a comma, for example the short
    // date followed by ", " and the formatted amount.
    return ProjectPaymentListItem::dateText(entry) + QStringLiteral(", ") +
           ProjectPaymentListItem::amountText(entry);
}
