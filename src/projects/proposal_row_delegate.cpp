/*
 * Draws each row of the proposals list by passing the model's roles to `ProposalListItem::paint`,
 * over the ripple effect belonging to that row's proposal. The selected row is asked from the
 * callback given at construction and compared with each painted row.
 */
#include "projects/proposal_row_delegate.h"

#include "projects/proposal_list_item.h"
#include "projects/proposals_list_model.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"

#include <QPainter>

ProposalRowDelegate::ProposalRowDelegate(const Ripple &ripple, std::function<int()> selectedRow,
                                         QObject *parent)
    : QStyledItemDelegate(parent), m_ripple(ripple), m_selectedRow(std::move(selectedRow))
{}

void ProposalRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    // The ripple is drawn first so the icon and texts lie over it; it is looked up by the
    // proposal's id rather than by row number.
    m_ripple.paint(*painter, option.rect, index.data(ProposalsListModel::IdRole).toString());
    ProposalListItem::paint(*painter, option.rect, index.data(Qt::DisplayRole).toString(),
                            index.data(ProposalsListModel::DocumentTitleRole).toString(),
                            index.row() == m_selectedRow());
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame, as the list's other rows have none.
        painter->save();
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        // The frame is inset by one pixel on each side so its dotted line stays inside the row's
        // rectangle.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
        painter->restore();
    }
}

QSize ProposalRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {320, ProposalListItem::kHeight};
}
