/*
 * Places items left to right, starting a new line when the next item would pass the width, and
 * sizes each line from its items. arrange does both the measuring for heightForWidth and the
 * placing for setGeometry, with apply choosing whether geometries are set, so both agree on line
 * breaks. With baseline alignment, widget items share a text baseline worked out from their font
 * and height, while items marked by centreOnLine and non-widget items are centred on the line; an
 * optional first baseline pushes the first line down to meet an outside text.
 */
#include "shell/navigator/flow_layout.h"

#include <QFontMetrics>
#include <QWidget>

namespace {
const char *const kCentredOnLine = "flowCentredOnLine";
}

FlowLayout::FlowLayout(QWidget *parent, int horizontalSpacing, int verticalSpacing)
    : QLayout(parent), m_horizontalSpacing(horizontalSpacing), m_verticalSpacing(verticalSpacing)
{
    setContentsMargins(0, 0, 0, 0);
}

FlowLayout::~FlowLayout()
{
    // The layout owns its items; widgets taken out through takeAt are no longer deleted here.
    qDeleteAll(m_items);
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    // An index out of range returns null, which ends the takeAt loops that empty the layout.
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

int FlowLayout::centredTextBaseline(const QWidget *widget, int height)
{
    const QFontMetrics metrics(widget->font());
    // Centres the font's line in the height: height 70, font height 30 and ascent 24 give (70 −
    // 30) / 2 + 24 = 44.
    return (height - metrics.height()) / 2 + metrics.ascent();
}

void FlowLayout::centreOnLine(QWidget *widget)
{
    widget->setProperty(kCentredOnLine, true);
}

int FlowLayout::baselineOf(const QLayoutItem *item, const QSize &size) const
{
    const QWidget *widget = item->widget();
    // -1 means no baseline, and arrange centres the item on its line instead.
    if (!m_baselineAligned || !widget || widget->property(kCentredOnLine).toBool())
        return -1;
    return centredTextBaseline(widget, size.height());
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
        // The hint is every visible item on one unwrapped line.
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
        // A line never starts empty: an item wider than the area still goes on the current line if
        // it is the first there.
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
        // The texts on one baseline (above and below it), the other items centred on the line.
        const QList<QLayoutItem *> &line = lines[i];
        int above = 0;
        int below = 0;
        int tallest = 0;
        for (const QLayoutItem *item : line) {
            const QSize size = item->sizeHint();
            const int baseline = baselineOf(item, size);
            if (baseline < 0) {
                tallest = std::max(tallest, size.height());
            } else {
                above = std::max(above, baseline);
                below = std::max(below, size.height() - baseline);
            }
        }
        // A centred item taller than the text part grows the room above the baseline by half the
        // difference: texts of 20 above and 8 below with a 36-pixel icon give above 24 and a
        // 36-pixel line.
        if (tallest > above + below)
            above += (tallest - above - below) / 2;
        const int lineHeight = std::max(tallest, above + below);
        if (i == 0 && m_firstBaseline >= 0)
            y = std::max(y, area.y() + m_firstBaseline - above);
        // Centring uses the width recorded for this line, never shifting it left of the area.
        int x = area.x() + (m_centred ? std::max(0, (area.width() - lineWidths[i]) / 2) : 0);
        for (QLayoutItem *item : line) {
            const QSize size = item->sizeHint();
            const int baseline = baselineOf(item, size);
            const int top = baseline < 0 ? (lineHeight - size.height()) / 2 : above - baseline;
            if (apply)
                item->setGeometry(QRect(QPoint(x, y + top), size));
            x += size.width() + m_horizontalSpacing;
        }
        y += lineHeight + m_verticalSpacing;
    }
    const QMargins margins = contentsMargins();
    // y ends one vertical spacing past the last line, so that is taken off before the margins are
    // added back.
    return y - m_verticalSpacing - area.y() + margins.top() + margins.bottom();
}
