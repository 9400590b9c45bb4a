#pragma once

#include "project_widgets/record_row_delegate.h"
#include "records/ledger_model.h"

// Draws the rows of a payment list (a `PaymentsListModel`) with `ProjectPaymentListItem::paint`, the
// row whose menu is open on the high surface colour.
class PaymentRowDelegate : public RecordRowDelegate<LedgerModel>
{
public:
    explicit PaymentRowDelegate(std::function<int()> selectedRow, QObject *parent = nullptr);
};
