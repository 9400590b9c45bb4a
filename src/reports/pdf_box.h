#pragma once

#include "reports/pdf_blocks.h"

#include <QColor>
#include <QMarginsF>

// A box around blocks: a fill, rounded corners and a solid or dashed border. It splits between its
// children's parts (each slice drawn as a box of its own) unless kept together, in which case it moves
// whole to the next page when it fits an empty one.
class PdfBox : public PdfBlock
{
public:
    struct Options
    {
        QColor fill;   // none when invalid
        QColor border; // none when invalid
        qreal borderWidth = 1;
        bool dashed = false; // dashes of 3 points, 3 apart
        qreal radius = 0;
        QMarginsF padding{8, 8, 8, 8};
        qreal spacing = 0; // between the children
        bool keepTogether = false;
    };

    explicit PdfBox(Options options) : m_options(options), m_column(options.spacing) {}

    PdfBox &add(PdfBlockPtr block);

    void layout(const PdfLayoutContext &context, qreal width) override;
    qreal naturalWidth(const PdfLayoutContext &context) const override;
    int partCount() const override { return m_column.partCount(); }
    qreal sliceHeight(int from, int to) const override;
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;
    bool keepTogether() const override { return m_options.keepTogether || partCount() == 1; }

private:
    Options m_options;
    PdfColumn m_column;
};
