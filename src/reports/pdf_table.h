#pragma once

#include "reports/pdf_block.h"
#include "reports/pdf_text.h"

#include <QColor>
#include <QList>
#include <QMarginsF>

// A table of cells (any blocks) under an optional header row. It splits between its rows; the header
// row is printed on the first slice, and on every further one when `repeatHeader` is set.
class PdfTable : public PdfBlock
{
public:
    struct Column
    {
        qreal flex = 1;  // share of the width left after the fixed columns
        qreal width = 0; // a fixed width when above 0
    };

    struct Options
    {
        bool repeatHeader = true;
        qreal rowHeight = 0; // every body row this high when above 0, else as high as its cells
        QMarginsF cellPadding{4, 3, 4, 3};
        QColor headerFill;    // none when invalid
        QColor alternateFill; // every second body row, none when invalid
        QColor ruleColour;    // a line under every row, none when invalid
        qreal ruleWidth = 0.5;
        QColor headerRuleColour; // a line under the header row only, none when invalid
        qreal headerRuleWidth = 0.5;
        QColor gridColour; // a border around every cell, none when invalid
        qreal gridWidth = 0.5;
    };

    explicit PdfTable(QList<Column> columns, Options options);
    PdfTable(QList<Column> columns) : PdfTable(std::move(columns), Options()) {}

    void setHeader(PdfBlocks cells);
    void addRow(PdfBlocks cells);
    // A body row on a fill of its own, in place of the alternate fill.
    void addRow(PdfBlocks cells, const QColor &fill);
    // A row of text cells in one style, aligned as `alignments` says (left where it says nothing).
    static PdfBlocks textCells(const QStringList &texts, const PdfTextStyle &style,
                               const QList<Qt::Alignment> &alignments = {});
    int rowCount() const { return int(m_rows.size()); }

    void layout(const PdfLayoutContext &context, qreal width) override;
    // The sum of the column widths when every column has a fixed width, else 0 (it fills its width).
    qreal naturalWidth(const PdfLayoutContext &context) const override;
    int partCount() const override { return std::max(1, rowCount()); }
    qreal sliceHeight(int from, int to) const override;
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;

private:
    qreal layoutRow(const PdfLayoutContext &context, PdfBlocks &cells, qreal fixedHeight);
    void paintRow(QPainter &painter, const PdfBlocks &cells, const QRectF &rect, const QColor &fill) const;

    QList<Column> m_columns;
    Options m_options;
    PdfBlocks m_header;
    std::vector<PdfBlocks> m_rows;
    std::vector<QColor> m_rowFills; // invalid for the alternate fill
    std::vector<qreal> m_columnWidths;
    qreal m_headerHeight = 0;
    std::vector<qreal> m_rowTops; // the top of each body row below the header, then the total
};
