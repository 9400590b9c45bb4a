/*
 * Paints each account row in layers. The ripple comes first, keyed by the record id, then the row
 * through `AccountsListItem::paint`, then the divider and the focus frame on top. The callback is
 * asked at every paint which row has its menu open, so the raised background follows the menu
 * without the delegate holding any state of its own.
 */
#include "accounts/accounts_row_delegate.h"

#include "accounts/accounts_list_item.h"
#include "accounts/accounts_list_model.h"
#include "records/account_model.h"
#include "shell/controls/ripple.h"
#include "shell/style/theme.h"

#include <QPainter>

// The ripple is kept as a reference, so it must outlive this delegate.
AccountsRowDelegate::AccountsRowDelegate(const Ripple &ripple, std::function<int()> menuRow, QObject *parent)
    : QStyledItemDelegate(parent), m_ripple(ripple), m_menuRow(std::move(menuRow))
{}

void AccountsRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    const auto *model = qobject_cast<const AccountsListModel *>(index.model());
    const std::shared_ptr<AccountModel> account = model ? model->account(index.row()) : nullptr;
    // Rows of any other model, and rows out of range, draw nothing.
    if (!account)
        return;
    m_ripple.paint(*painter, option.rect, index.data(AccountsListModel::IdRole).toString());
    AccountsListItem::paint(*painter, option.rect, *account,
                            index.row() == m_menuRow() ? AccountsListItem::Background::menuOpen
                                                       : AccountsListItem::Background::none);
    painter->save();
    // The faint divider under each row but the last.
    if (index.row() + 1 < model->rowCount()) {
        QColor line = Theme::scheme().outlineVariant;
        // The divider is drawn at 10% opacity.
        line.setAlphaF(0.1);
        painter->fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1), line);
    }
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame, as the list's other rows have none.
        painter->setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
        // Shrinking the rect keeps the 1 px dotted frame inside the row and clear of the divider
        // on its bottom line.
        painter->drawRect(option.rect.adjusted(1, 1, -2, -2));
    }
    painter->restore();
}

QSize AccountsRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    // The height matches the widget's, so the list rows and the preview are the same size.
    return {320, AccountsListItem::kHeight};
}
