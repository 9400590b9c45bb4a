/*
 * Draws list rows and stand-alone row copies through functions the caller supplies. The delegate
 * passes each row's rectangle and number to its function and adds a focus frame on top. The widget
 * paints the same kind of function into its whole fixed-size rectangle.
 */
#include "shell/controls/painted_row.h"

#include <QPainter>

PaintedRowDelegate::PaintedRowDelegate(PaintRow paint, int height, QObject *parent)
    : QStyledItemDelegate(parent), m_paint(std::move(paint)), m_height(height)
{}

void PaintedRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                               const QModelIndex &index) const
{
    // The row function draws first, so the focus frame lands over its content.
    m_paint(*painter, option.rect, index.row());
    if (option.state & QStyle::State_HasFocus) {
        // The keyboard's row: a thin frame in the focus colour.
        painter->save();
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1));
        // Shrinking by one pixel keeps the 1-pixel pen inside the row: a 100×40 row is framed from
        // (0,0) to (99,39).
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        painter->restore();
    }
}

QSize PaintedRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &) const
{
    // The width follows what the view offers; only the height is fixed, so every row is m_height
    // high whatever it contains.
    return {option.rect.width(), m_height};
}

PaintedRowWidget::PaintedRowWidget(std::function<void(QPainter &, const QRect &)> paint, QSize size,
                                   QWidget *parent)
    : QWidget(parent), m_paint(std::move(paint))
{
    setFixedSize(size);
    // Presses pass through to whatever lies beneath the copy.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void PaintedRowWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    m_paint(painter, rect());
}
