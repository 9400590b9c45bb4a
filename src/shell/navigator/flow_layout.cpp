#include "shell/navigator/flow_layout.h"

#include <QWidget>

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width > 0 ? m_horizontalSpacing : 0);
        height = std::max(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return {width + margins.left() + margins.right(), height + margins.top() + margins.bottom()};
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    QList<QList<QLayoutItem *>> lines(1);
    QList<int> lineWidths(1, 0);
    int lineWidth = 0;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = item->sizeHint().width();
        if (lineWidth > 0 && lineWidth + m_horizontalSpacing + width > area.width()) {
            lines.append(QList<QLayoutItem *>());
            lineWidths.append(0);
            lineWidth = 0;
        }
        lineWidth += (lineWidth > 0 ? m_horizontalSpacing : 0) + width;
        lines.last().append(item);
        lineWidths.last() = lineWidth;
    }
    int y = area.y();
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QList<QLayoutItem *> &line = lines[i];
        int lineHeight = 0;
        for (const QLayoutItem *item : line)
            lineHeight = std::max(lineHeight, item->sizeHint().height());
        int x = area.x() + (m_centred ? std::max(0, (area.width() - lineWidths[i]) / 2) : 0);
        for (QLayoutItem *item : line) {
            const QSize size = item->sizeHint();
            if (apply)
                item->setGeometry(QRect(QPoint(x, y + (lineHeight - size.height()) / 2), size));
            x += size.width() + m_horizontalSpacing;
        }
        y += lineHeight + m_verticalSpacing;
    }
    const QMargins margins = contentsMargins();
    return y - m_verticalSpacing - area.y() + margins.top() + margins.bottom();
}
