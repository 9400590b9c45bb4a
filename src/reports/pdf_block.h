#pragma once

#include "reports/pdf_page_theme.h"

#include <QRectF>

#include <memory>
#include <vector>

class QPainter;

// One slice of a document's content. A block is measured once at its width, laid out, and then
// painted, whole or in slices: a block that can split between pages (a table between its rows, a
// box between its children's parts) has several parts, and a slice is a run of them.
class PdfBlock
{
public:
    virtual ~PdfBlock() = default;

    // Measures the block at `width`; comes before every other call.
    virtual void layout(const PdfLayoutContext &context, qreal width) = 0;
    // The width the block would take on its own (a text's longest line, an image's width); no more
    // than is needed. Blocks that fill what they are given answer 0.
    virtual qreal naturalWidth(const PdfLayoutContext &context) const;

    // The parts a page break may fall between; 1 when the block cannot split.
    virtual int partCount() const { return 1; }
    // The height of a slice made of parts [from, to), with what each slice adds (padding, a repeated
    // header row).
    virtual qreal sliceHeight(int from, int to) const = 0;
    // Paints the slice of parts [from, to) into `rect` (its height is `sliceHeight(from, to)`).
    virtual void paint(QPainter &painter, const QRectF &rect, int from, int to) const = 0;
    // Whether the block moves whole to the next page when it does not fit the rest of this one but
    // fits an empty one.
    virtual bool keepTogether() const { return partCount() == 1; }

    qreal height() const { return sliceHeight(0, partCount()); }
    qreal width() const { return m_width; }

protected:
    qreal m_width = 0;
};

using PdfBlockPtr = std::unique_ptr<PdfBlock>;
using PdfBlocks = std::vector<PdfBlockPtr>;
