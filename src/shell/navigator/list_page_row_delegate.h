#pragma once

#include "shell/controls/list_row_paint.h"

#include <QStyledItemDelegate>

#include <functional>

class Ripple;

// Draws the rows of a list page: the push highlight's rings behind a row, the row itself by `paint`
// (raised while its menu is open), the faint divider under each row but the last, and the keyboard's
// frame. A row's record is named by its "_id" under `ListPage::IdRole`.
class ListPageRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using PaintRow = std::function<void(QPainter &painter, const QRect &rect, const QModelIndex &index,
                                        ListRowPaint::Background background)>;

    // `menuId`: the "_id" of the record whose menu is open (empty for none).
    ListPageRowDelegate(const Ripple &ripple, std::function<QString()> menuId, int rowHeight, PaintRow paint,
                        QObject *parent = nullptr);

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

private:
    const Ripple &m_ripple;
    std::function<QString()> m_menuId;
    int m_rowHeight;
    PaintRow m_paint;
};
