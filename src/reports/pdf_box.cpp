/*
 * Draws a box around content held in an inner PdfColumn, which is narrowed by the padding and does
 * the layout, parts and slicing. The box adds the padding to each height and paints its fill and
 * border behind each slice. Paint frames whatever rect it gets, so each page slice gets a closed
 * frame of its own.
 */
#include "reports/pdf_box.h"

#include <QPainter>
#include <QPainterPath>

PdfBox &PdfBox::add(PdfBlockPtr block)
{
    m_column.add(std::move(block));
    return *this;
}

void PdfBox::layout(const PdfLayoutContext &context, qreal width)
{
    m_width = width;
    const QMarginsF &pad = m_options.padding;
    // Padding wider than the box leaves the column 0 wide, not negative.
    m_column.layout(context, std::max<qreal>(0, width - pad.left() - pad.right()));
}

qreal PdfBox::naturalWidth(const PdfLayoutContext &context) const
{
    const qreal inner = m_column.naturalWidth(context);
    // Content with no natural width keeps the box at 0, so it fills what it is given.
    return inner > 0 ? inner + m_options.padding.left() + m_options.padding.right() : 0;
}

qreal PdfBox::sliceHeight(int from, int to) const
{
    // Each slice carries both paddings, so a box split in two grows by one top and one bottom
    // padding.
    return m_options.padding.top() + m_column.sliceHeight(from, to) + m_options.padding.bottom();
}

void PdfBox::paint(QPainter &painter, const QRectF &rect, int from, int to) const
{
    // Insets by half the border width, so the stroke, centred on the path, stays inside rect.
    const qreal inset = m_options.border.isValid() ? m_options.borderWidth / 2 : 0;
    const QRectF frame = rect.adjusted(inset, inset, -inset, -inset);
    QPainterPath shape;
    shape.addRoundedRect(frame, m_options.radius, m_options.radius);
    if (m_options.fill.isValid())
        painter.fillPath(shape, m_options.fill);
    if (m_options.border.isValid()) {
        QPen pen(m_options.border, m_options.borderWidth);
        if (m_options.dashed) // 3 points drawn, 3 left open
            pen.setDashPattern({3 / m_options.borderWidth, 3 / m_options.borderWidth});
        painter.strokePath(shape, pen);
    }
    // The content sits within the padding of the full rect, not of the inset frame.
    const QRectF inner = rect.marginsRemoved(m_options.padding);
    m_column.paint(painter, inner, from, to);
}
