/*
 * Lays out and paints a table block whose cells can be any blocks. The constructor, setHeader and
 * addRow only collect cells. layout must run before sliceHeight or paint, because it fills the
 * column widths, the header height and the running row tops that both of them read. layout gives
 * fixed columns their own width and shares the rest among flex columns in proportion, then lays
 * out each cell at its column width less the side padding. paint draws the header when the slice
 * starts at row 0 or the header repeats, then each body row from `from` up to `to`, with every
 * cell centred vertically in its row.
 */
#include "reports/pdf_table.h"

#include "reports/pdf_blocks.h"

#include <QPainter>

PdfTable::PdfTable(QList<Column> columns, Options options)
    : m_columns(std::move(columns)), m_options(std::move(options))
{}

void PdfTable::setHeader(PdfBlocks cells)
{
    m_header = std::move(cells);
}

void PdfTable::addRow(PdfBlocks cells)
{
    // The invalid QColor marks the row as having no fill of its own, so paint gives it the
    // alternate fill when its index is odd.
    addRow(std::move(cells), QColor());
}

void PdfTable::addRow(PdfBlocks cells, const QColor &fill)
{
    m_rows.push_back(std::move(cells));
    // m_rowFills grows in step with m_rows, so paint can read both with the same row index.
    m_rowFills.push_back(fill);
}

qreal PdfTable::naturalWidth(const PdfLayoutContext &) const
{
    qreal total = 0;
    for (const Column &column : m_columns) {
        // One flexible column is enough to make the natural width 0, which means the table takes
        // whatever width it is given.
        if (column.width <= 0)
            return 0;
        total += column.width;
    }
    return total;
}

PdfBlocks PdfTable::textCells(const QStringList &texts, const PdfTextStyle &style,
                              const QList<Qt::Alignment> &alignments)
{
    PdfBlocks cells;
    for (qsizetype i = 0; i < texts.size(); ++i)
        cells.push_back(std::make_unique<PdfParagraph>(texts[i], style, alignments.value(i, Qt::AlignLeft)));
    return cells;
}

qreal PdfTable::layoutRow(const PdfLayoutContext &context, PdfBlocks &cells, qreal fixedHeight)
{
    const QMarginsF &pad = m_options.cellPadding;
    qreal tallest = 0;
    // Cells beyond the column count are neither laid out nor counted in the row height.
    for (size_t i = 0; i < cells.size() && i < m_columnWidths.size(); ++i) {
        // The content width never goes below 0. For example, a 6-wide column with 4 + 4 side
        // padding lays out its cell at width 0.
        cells[i]->layout(context, std::max<qreal>(0, m_columnWidths[i] - pad.left() - pad.right()));
        tallest = std::max(tallest, cells[i]->height());
    }
    // With rowHeight 20, a body row is 20 high even if its cells are taller. Otherwise, a tallest
    // cell of 12 with padding 3 + 3 gives 18. The header is always passed 0, so it always fits its
    // cells.
    return fixedHeight > 0 ? fixedHeight : tallest + pad.top() + pad.bottom();
}

void PdfTable::layout(const PdfLayoutContext &context, qreal width)
{
    m_width = width;
    qreal fixedTotal = 0;
    qreal flexTotal = 0;
    for (const Column &column : m_columns) {
        if (column.width > 0)
            fixedTotal += column.width;
        else
            flexTotal += column.flex;
    }
    // A table of fixed columns only is as wide as they are: its fills and rules end with them.
    if (flexTotal == 0)
        m_width = std::min(width, fixedTotal);
    // Flex columns share what is left after the fixed ones. For a width of 300 with one fixed 100
    // column and flexes 2 and 1, free is 200, giving 133.3 and 66.7.
    const qreal free = std::max<qreal>(0, width - fixedTotal);
    m_columnWidths.clear();
    for (const Column &column : m_columns)
        m_columnWidths.push_back(column.width > 0 ? column.width
                                 : flexTotal > 0  ? free * column.flex / flexTotal
                                                  : 0);

    m_headerHeight = m_header.empty() ? 0 : layoutRow(context, m_header, 0);
    // m_rowTops restarts at 0 on each layout and gains one entry per row, so n rows give n + 1
    // entries, and the last entry is the body's total height.
    m_rowTops.assign(1, 0);
    for (PdfBlocks &row : m_rows)
        m_rowTops.push_back(m_rowTops.back() + layoutRow(context, row, m_options.rowHeight));
}

qreal PdfTable::sliceHeight(int from, int to) const
{
    // An absent header adds nothing even when this is true, because m_headerHeight is 0 then.
    const bool header = from == 0 || m_options.repeatHeader;
    // The body height of rows from..to-1 is the difference of their tops, so both bounds must lie
    // within 0..rowCount.
    const qreal rows = m_rows.empty() ? 0 : m_rowTops[size_t(to)] - m_rowTops[size_t(from)];
    return (header ? m_headerHeight : 0) + rows;
}

void PdfTable::paintRow(QPainter &painter, const PdfBlocks &cells, const QRectF &rect,
                        const QColor &fill) const
{
    if (fill.isValid())
        painter.fillRect(rect, fill);
    const QMarginsF &pad = m_options.cellPadding;
    qreal x = rect.left();
    for (size_t i = 0; i < cells.size() && i < m_columnWidths.size(); ++i) {
        const PdfBlock &cell = *cells[i];
        const qreal inner = rect.height() - pad.top() - pad.bottom();
        // Cells are centred in the padded height. A 12-high cell in a 20-high row with padding 3 +
        // 3 gets 14 inner, so its top is rect.top + 3 + 1. A cell taller than the inner height
        // starts at the top padding.
        const qreal top = rect.top() + pad.top() + std::max<qreal>(0, (inner - cell.height()) / 2);
        // Each cell is painted whole, from part 0 to its partCount, since rows never split inside
        // a cell.
        cell.paint(painter, QRectF(x + pad.left(), top, cell.width(), cell.height()), 0, cell.partCount());
        x += m_columnWidths[i];
    }
    if (m_options.gridColour.isValid()) {
        painter.setPen(QPen(m_options.gridColour, m_options.gridWidth));
        painter.setBrush(Qt::NoBrush);
        qreal left = rect.left();
        for (size_t i = 0; i < m_columnWidths.size(); ++i) {
            // Each column gets its own rectangle, so neighbouring cells share a border line.
            painter.drawRect(QRectF(left, rect.top(), m_columnWidths[i], rect.height()));
            left += m_columnWidths[i];
        }
    }
    if (m_options.ruleColour.isValid()) {
        painter.setPen(QPen(m_options.ruleColour, m_options.ruleWidth));
        // The rule is drawn under every row passed in, header included, after the grid so it lies
        // on top.
        painter.drawLine(rect.bottomLeft(), rect.bottomRight());
    }
}

void PdfTable::paint(QPainter &painter, const QRectF &rect, int from, int to) const
{
    qreal y = rect.top();
    // The table is never wider than the width set by layout, so a table of fixed columns only ends
    // at their sum.
    const qreal width = std::min(rect.width(), m_width);
    if (!m_header.empty() && (from == 0 || m_options.repeatHeader)) {
        const QRectF header(rect.left(), y, width, m_headerHeight);
        paintRow(painter, m_header, header, m_options.headerFill);
        if (m_options.headerRuleColour.isValid()) {
            painter.setPen(QPen(m_options.headerRuleColour, m_options.headerRuleWidth));
            painter.drawLine(header.bottomLeft(), header.bottomRight());
        }
        y += m_headerHeight;
    }
    for (int i = from; i < to && i < rowCount(); ++i) {
        const qreal h = m_rowTops[size_t(i) + 1] - m_rowTops[size_t(i)];
        const QColor &own = m_rowFills[size_t(i)];
        // A row's own fill wins. Otherwise, rows at odd indexes of the whole table (the second,
        // fourth and so on) take the alternate fill. The index counts from the first body row, not
        // from the start of the slice.
        const QColor fill = own.isValid() ? own : i % 2 == 1 ? m_options.alternateFill : QColor();
        paintRow(painter, m_rows[size_t(i)], QRectF(rect.left(), y, width, h), fill);
        y += h;
    }
}
