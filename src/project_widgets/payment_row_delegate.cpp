/*
 * Builds the payment list's row delegate: its lookup reads the record of an index from a
 * PaymentsListModel, and it paints that record with ProjectPaymentListItem::paint at the item's
 * fixed height.
 */
#include "project_widgets/payment_row_delegate.h"

#include "project_widgets/payments_list_model.h"
#include "project_widgets/project_payment_list_item.h"
#include "records/ledger_model.h"

PaymentRowDelegate::PaymentRowDelegate(std::function<int()> selectedRow, QObject *parent)
    : RecordRowDelegate<LedgerModel>(
          [](const QModelIndex &index) {
              // An index from any other model gives a null record.
              const auto *model = qobject_cast<const PaymentsListModel *>(index.model());
              return model ? model->record(index.row()) : nullptr;
          },
          &ProjectPaymentListItem::paint, ProjectPaymentListItem::kHeight, std::move(selectedRow), parent)
{}
