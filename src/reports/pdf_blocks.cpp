/*
 * Implements the leaf and container blocks of the PDF layout. Paragraphs, spacers, fills and
 * images measure themselves in layout. Rows and columns lay out their children first and then
 * paint them at the offsets found there. A row shares its width out by natural width and flex. A
 * column stacks its children and maps its own part numbers onto each child's parts, so page
 * slicing reaches nested tables and boxes. Paint relies on the sizes and positions stored by the
 * last layout call.
 */
#include "reports/pdf_blocks.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <numeric>

namespace {

// Where a thing `used` wide starts inside `room` under the horizontal alignment.
qreal alignedOffset(Qt::Alignment alignment, qreal room, qreal used)
{
    // HCenter is tested before Right, so a value holding both centres; with room 100 and used 40,
    // centre gives 30 and right 60.
    if (alignment & Qt::AlignHCenter)
        return (room - used) / 2;
    if (alignment & Qt::AlignRight)
        return room - used;
    return 0;
}

} // namespace

// The base answer means "fills what it is given"; a PdfRow gives such a non-flex item a width of
// 0.
qreal PdfBlock::naturalWidth(const PdfLayoutContext &) const
{
    return 0;
}

// Paragraph

PdfParagraph::PdfParagraph(PdfTextRow row, Qt::Alignment alignment)
    : m_row(std::move(row)), m_alignment(alignment)
{}

PdfParagraph::PdfParagraph(const QString &text, const PdfTextStyle &style, Qt::Alignment alignment)
    : PdfParagraph(PdfTextRow{{PdfSpan{text, style}}, style}, alignment)
{}

qreal PdfParagraph::naturalWidth(const PdfLayoutContext &context) const
{
    // Spans add up along one line and a '\n' inside a span closes it, so spans "ab" and "c\nde"
    // give the larger of the widths of "abc" and "de".
    qreal widest = 0;
    qreal line = 0;
    for (const PdfSpan &span : m_row.spans) {
        const QFontMetricsF metrics(context.font(span.style), context.device);
        const QStringList slices = span.text.split(u'\n');
        for (qsizetype i = 0; i < slices.size(); ++i) {
            if (i > 0) {
                widest = std::max(widest, line);
                line = 0;
            }
            line += metrics.horizontalAdvance(slices[i]);
        }
    }
    // Rounded up, so a single-run paragraph laid out at this width passes the advance <= width
    // test and takes the direct path.
    return std::ceil(std::max(widest, line));
}

void PdfParagraph::layout(const PdfLayoutContext &context, qreal width)
{
    m_width = width;
    // Drops the text layout of an earlier call, so paint uses the direct path unless this call
    // builds a new layout.
    m_layout.reset();
    m_font = context.font(m_row.style);
    const QFontMetricsF baseMetrics(m_font, context.device);
    // An empty paragraph takes one line of its row style's height and paints nothing.
    if (m_row.spans.isEmpty()) {
        m_height = baseMetrics.height();
        return;
    }
    // Direct path: a single span without line breaks that fits the width is drawn with drawText at
    // the stored baseline and offset. Several spans, a break or too long a run go through the text
    // layout below.
    if (m_row.spans.size() == 1 && !m_row.spans.first().text.contains(u'\n')) {
        const PdfSpan &span = m_row.spans.first();
        m_font = context.font(span.style);
        const QFontMetricsF metrics(m_font, context.device);
        const qreal advance = metrics.horizontalAdvance(span.text);
        if (advance <= width) {
            m_ascent = metrics.ascent();
            m_height = metrics.height();
            m_simpleX = alignedOffset(m_alignment, width, advance);
            return;
        }
    }

    const QString text = m_row.text();
    // Replacing '\n' with QChar::LineSeparator keeps the length, so span offsets still match, and
    // QTextLayout breaks lines there.
    m_layout = std::make_unique<QTextLayout>(QString(text).replace(u'\n', QChar::LineSeparator), m_font,
                                             context.device);
    QList<QTextLayout::FormatRange> formats;
    int start = 0;
    for (const PdfSpan &span : m_row.spans) {
        QTextCharFormat format;
        format.setFont(context.font(span.style));
        format.setForeground(span.style.colour);
        // Each span's character range gets its own font and colour: spans of 3 and 5 characters
        // give ranges [0, 3) and [3, 8).
        formats.append({start, int(span.text.size()), format});
        start += int(span.text.size());
    }
    m_layout->setFormats(formats);
    QTextOption option(m_alignment);
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    qreal y = 0;
    // Each line is given the full width and stacked from y = 0; the option's alignment places the
    // text inside that width.
    for (QTextLine line = m_layout->createLine(); line.isValid(); line = m_layout->createLine()) {
        line.setLineWidth(width);
        line.setPosition(QPointF(0, y));
        y += line.height();
    }
    m_layout->endLayout();
    // At least one line of the row style's height, even when the layout is shorter.
    m_height = std::max(y, baseMetrics.height());
}

void PdfParagraph::paint(QPainter &painter, const QRectF &rect, int, int) const
{
    if (m_layout) {
        painter.setPen(m_row.style.colour);
        m_layout->draw(&painter, rect.topLeft());
    } else if (!m_row.spans.isEmpty()) {
        const PdfSpan &span = m_row.spans.first();
        painter.setFont(m_font);
        painter.setPen(span.style.colour);
        painter.drawText(QPointF(rect.left() + m_simpleX, rect.top() + m_ascent), span.text);
    }
}

// Fill

void PdfFill::paint(QPainter &painter, const QRectF &rect, int, int) const
{
    // A width of 0 takes the rect's width; the height always comes from m_size, not from the rect.
    const QRectF area(rect.topLeft(),
                      QSizeF(m_size.width() > 0 ? m_size.width() : rect.width(), m_size.height()));
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_colour);
    if (m_radius > 0)
        painter.drawRoundedRect(area, m_radius, m_radius);
    else
        painter.drawRect(area);
}

// Image

PdfImageBlock::PdfImageBlock(QImage image, QSizeF box, Qt::Alignment alignment)
    : m_image(std::move(image)), m_box(box), m_alignment(alignment)
{}

QSizeF PdfImageBlock::fitted(qreal width) const
{
    if (m_image.isNull())
        return {0, 0};
    // The box caps the size and a narrower width caps it further; a 400×200 image in a 100×100
    // bound scales to 100×50.
    QSizeF bound(std::min(width, m_box.width()), m_box.height());
    return QSizeF(m_image.size()).scaled(bound, Qt::KeepAspectRatio);
}

void PdfImageBlock::layout(const PdfLayoutContext &, qreal width)
{
    m_width = width;
    m_fitted = fitted(width);
}

void PdfImageBlock::paint(QPainter &painter, const QRectF &rect, int, int) const
{
    if (m_image.isNull())
        return;
    // Only the horizontal alignment applies; the image sits at the top of rect.
    const qreal x = rect.left() + alignedOffset(m_alignment, rect.width(), m_fitted.width());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(x, rect.top()), m_fitted), m_image);
}

// Row

PdfRow &PdfRow::add(PdfBlockPtr block, int flex)
{
    m_items.push_back({std::move(block), flex});
    return *this;
}

std::unique_ptr<PdfRow> PdfRow::twoSided(PdfBlockPtr left, PdfBlockPtr right)
{
    auto row = std::make_unique<PdfRow>();
    // The zero-height spacer has flex 1, so it takes whatever width the two sides leave and pushes
    // the right block to the end.
    row->add(std::move(left)).add(std::make_unique<PdfSpacer>(0), 1).add(std::move(right));
    return row;
}

qreal PdfRow::naturalWidth(const PdfLayoutContext &context) const
{
    qreal total = 0;
    for (const Item &item : m_items)
        total += item.block->naturalWidth(context);
    return total;
}

void PdfRow::layout(const PdfLayoutContext &context, qreal width)
{
    m_width = width;
    std::vector<qreal> widths(m_items.size(), 0);
    std::vector<size_t> fixed;
    int flexTotal = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].flex > 0) {
            flexTotal += m_items[i].flex;
        } else {
            widths[i] = m_items[i].block->naturalWidth(context);
            fixed.push_back(i);
        }
    }
    // The narrow items first get what they ask for; the wide ones share the rest evenly.
    std::sort(fixed.begin(), fixed.end(), [&](size_t a, size_t b) { return widths[a] < widths[b]; });
    qreal remaining = width;
    for (size_t n = 0; n < fixed.size(); ++n) {
        const size_t i = fixed[n];
        // Each fixed item gets at most an even share of what is left for the items not yet placed.
        // With width 100 and natural widths 10, 60 and 80: 10 keeps 10, then 60 gets min(60, 90/2)
        // = 45, and 80 gets min(80, 45) = 45.
        widths[i] = std::min(widths[i], remaining / qreal(fixed.size() - n));
        remaining -= widths[i];
    }
    for (size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].flex > 0)
            widths[i] = std::max<qreal>(0, remaining) * m_items[i].flex / flexTotal;
    }
    qreal x = 0;
    m_height = 0;
    for (size_t i = 0; i < m_items.size(); ++i) {
        m_items[i].x = x;
        // Children are laid out here at their final widths; the row's height is the tallest
        // child's.
        m_items[i].block->layout(context, widths[i]);
        m_height = std::max(m_height, m_items[i].block->height());
        x += widths[i];
    }
}

void PdfRow::paint(QPainter &painter, const QRectF &rect, int, int) const
{
    for (const Item &item : m_items) {
        const qreal h = item.block->height();
        // Any value without AlignTop centres the child vertically in the row's height.
        const qreal top = m_vertical & Qt::AlignTop ? 0 : (m_height - h) / 2;
        const QRectF area(rect.left() + item.x, rect.top() + top, item.block->width(), h);
        // A row never splits: each child is painted whole, whatever slice the row was asked for.
        item.block->paint(painter, area, 0, item.block->partCount());
    }
}

// Column

PdfColumn &PdfColumn::add(PdfBlockPtr block)
{
    m_children.push_back(std::move(block));
    return *this;
}

qreal PdfColumn::naturalWidth(const PdfLayoutContext &context) const
{
    qreal widest = 0;
    for (const PdfBlockPtr &child : m_children)
        widest = std::max(widest, child->naturalWidth(context));
    return widest;
}

void PdfColumn::layout(const PdfLayoutContext &context, qreal width)
{
    m_width = width;
    // A leading 0, then one running total per child: children of 1, 3 and 1 parts give {0, 1, 4,
    // 5}, and partCount() reads 5 from the back.
    m_partStarts.assign(1, 0);
    for (const PdfBlockPtr &child : m_children) {
        child->layout(context, width);
        m_partStarts.push_back(m_partStarts.back() + child->partCount());
    }
    // An empty column gets {0, 1}: one part, with no child to visit.
    if (m_children.empty())
        m_partStarts.push_back(1);
}

template<typename Visit> void PdfColumn::forSlice(int from, int to, Visit visit) const
{
    if (m_children.empty())
        return;
    // The child holding part `from`.
    auto first = std::upper_bound(m_partStarts.begin(), m_partStarts.end() - 1, from) - 1;
    // The search over all starts except the total finds the last child starting at or before
    // `from`: with {0, 1, 4, 5} and from = 2 that is child 1. The loop stops at the first child
    // starting at or after `to`.
    for (size_t i = size_t(first - m_partStarts.begin()); i < m_children.size() && m_partStarts[i] < to;
         ++i) {
        // Column part numbers become the child's own: the slice [2, 5) over {0, 1, 4, 5} gives
        // child 1 parts [1, 3) and child 2 parts [0, 1).
        const int localFrom = std::max(from, m_partStarts[i]) - m_partStarts[i];
        const int localTo = std::min(to, m_partStarts[i + 1]) - m_partStarts[i];
        visit(*m_children[i], localFrom, localTo);
    }
}

qreal PdfColumn::sliceHeight(int from, int to) const
{
    qreal height = 0;
    int count = 0;
    forSlice(from, to, [&](const PdfBlock &child, int f, int t) {
        height += child.sliceHeight(f, t);
        ++count;
    });
    // Spacing falls only between the children the slice touches, so a slice starting inside a
    // child gets no spacing above it.
    return height + m_spacing * std::max(0, count - 1);
}

void PdfColumn::paint(QPainter &painter, const QRectF &rect, int from, int to) const
{
    qreal y = rect.top();
    forSlice(from, to, [&](const PdfBlock &child, int f, int t) {
        const qreal h = child.sliceHeight(f, t);
        // Each child gets the column's full width and exactly its slice height; the next one
        // starts below it, after the spacing.
        child.paint(painter, QRectF(rect.left(), y, rect.width(), h), f, t);
        y += h + m_spacing;
    });
}
