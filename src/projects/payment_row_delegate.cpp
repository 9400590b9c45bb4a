/*
 * Paints each payment row by handing its ledger record to ProjectPaymentListItem, marking the row
 * that the selectedRow callback names and framing the focused row. Every row gets one fixed size
 * hint.
 */
#include "projects/payment_row_delegate.h"

#include "projects/payments_list_model.h"
#include "projects/project_payment_list_item.h"
#include "records/ledger_model.h"
#include "shell/style/theme.h"

#include <QPainter>

PaymentRowDelegate::PaymentRowDelegate(std::function<int()> selectedRow, QObject *parent)
    : QStyledItemDelegate(parent), m_selectedRow(std::move(selectedRow))
{}

void PaymentRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    const auto *model = qobject_cast<const PaymentsListModel *>(index.model());
    // Rows of any other model, or rows without a record, draw nothing.
    const std::shared_ptr<LedgerModel> entry = model ? model->record(index.row()) : nullptr;
    if (!entry)
        return;
    // The callback is asked on every paint, so the mark follows the current selection without the
    // delegate keeping any state.
    ProjectPaymentListItem::paint(*painter, option.rect, *entry, index.row() == m_selectedRow());
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame, as the list's other rows have none.
        painter->save();
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

QSize PaymentRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {320, ProjectPaymentListItem::kHeight};
}
