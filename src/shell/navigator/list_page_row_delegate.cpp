/*
 * Paints each list page row in layers: first the ripple, then the row through the page's paint
 * function, raised while its record's menu is open, then a divider and the focus frame. Every row
 * gets the same fixed height.
 */
#include "shell/navigator/list_page_row_delegate.h"

#include "shell/controls/ripple.h"
#include "shell/navigator/list_page.h"

#include <QPainter>

ListPageRowDelegate::ListPageRowDelegate(const Ripple &ripple, std::function<QString()> menuId, int rowHeight,
                                         PaintRow paint, QObject *parent)
    : QStyledItemDelegate(parent), m_ripple(ripple), m_menuId(std::move(menuId)), m_rowHeight(rowHeight),
      m_paint(std::move(paint))
{}

void ListPageRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                const QModelIndex &index) const
{
    if (!index.isValid())
        return;
    const QString id = index.data(ListPage::IdRole).toString();
    m_ripple.paint(*painter, option.rect, id);
    // An empty id never counts as the open menu, so a row without an "_id" is not marked while no
    // menu is open.
    const bool menuOpen = !id.isEmpty() && id == m_menuId();
    m_paint(*painter, option.rect, index,
            menuOpen ? ListRowPaint::Background::menuOpen : ListRowPaint::Background::none);
    // For 3 rows, rows 0 and 1 get a divider and row 2 does not.
    if (index.row() + 1 < index.model()->rowCount())
        ListRowPaint::divider(*painter, option.rect);
    ListRowPaint::focusFrame(*painter, option);
}

QSize ListPageRowDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return {320, m_rowHeight};
}
