#pragma once

#include "reports/pdf_block.h"
#include "reports/pdf_text.h"

#include <QImage>
#include <QTextLayout>

// A paragraph of spans, wrapped at word boundaries and aligned within its width. An empty paragraph
// keeps the line height of its style.
class PdfParagraph : public PdfBlock
{
public:
    explicit PdfParagraph(PdfTextRow row, Qt::Alignment alignment = Qt::AlignLeft);
    PdfParagraph(const QString &text, const PdfTextStyle &style, Qt::Alignment alignment = Qt::AlignLeft);

    const PdfTextRow &row() const { return m_row; }
    Qt::Alignment alignment() const { return m_alignment; }

    void layout(const PdfLayoutContext &context, qreal width) override;
    qreal naturalWidth(const PdfLayoutContext &context) const override;
    qreal sliceHeight(int, int) const override { return m_height; }
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;

private:
    PdfTextRow m_row;
    Qt::Alignment m_alignment;
    qreal m_height = 0;
    // One run on one line is drawn directly; anything else goes through a text layout.
    QFont m_font;
    qreal m_ascent = 0;
    qreal m_simpleX = 0;
    std::unique_ptr<QTextLayout> m_layout;
};

// A paragraph of one run.
inline PdfBlockPtr textBlock(const QString &text, const PdfTextStyle &style,
                             Qt::Alignment alignment = Qt::AlignLeft)
{
    return std::make_unique<PdfParagraph>(text, style, alignment);
}

// Empty space of a fixed size; a width of 0 takes nothing in a row.
class PdfSpacer : public PdfBlock
{
public:
    explicit PdfSpacer(qreal height, qreal width = 0) : m_size(width, height) {}

    void layout(const PdfLayoutContext &, qreal width) override { m_width = width; }
    qreal naturalWidth(const PdfLayoutContext &) const override { return m_size.width(); }
    qreal sliceHeight(int, int) const override { return m_size.height(); }
    void paint(QPainter &, const QRectF &, int, int) const override {}

private:
    QSizeF m_size;
};

// A filled rectangle: a coloured bar, a dash or a rule. A width of 0 fills the width it is given.
class PdfFill : public PdfBlock
{
public:
    PdfFill(QSizeF size, QColor colour, qreal radius = 0) : m_size(size), m_colour(colour), m_radius(radius)
    {}

    void layout(const PdfLayoutContext &, qreal width) override { m_width = width; }
    qreal naturalWidth(const PdfLayoutContext &) const override { return m_size.width(); }
    qreal sliceHeight(int, int) const override { return m_size.height(); }
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;

private:
    QSizeF m_size;
    QColor m_colour;
    qreal m_radius;
};

// An image fitted inside a box of at most `box` (keeping its proportions, never wider than it is
// given), aligned left, centred or right.
class PdfImageBlock : public PdfBlock
{
public:
    PdfImageBlock(QImage image, QSizeF box, Qt::Alignment alignment = Qt::AlignLeft);

    void layout(const PdfLayoutContext &context, qreal width) override;
    qreal naturalWidth(const PdfLayoutContext &) const override { return fitted(m_box.width()).width(); }
    qreal sliceHeight(int, int) const override { return m_fitted.height(); }
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;

private:
    QSizeF fitted(qreal width) const;

    QImage m_image;
    QSizeF m_box;
    Qt::Alignment m_alignment;
    QSizeF m_fitted;
};

// Blocks side by side, centred vertically or at the top. Items without flex take their natural width
// (when the row is too narrow, the narrow ones first and the rest shared); items with flex share what
// is left.
class PdfRow : public PdfBlock
{
public:
    // `vertical`: Qt::AlignVCenter (the default) or Qt::AlignTop.
    explicit PdfRow(Qt::Alignment vertical = Qt::AlignVCenter) : m_vertical(vertical) {}

    PdfRow &add(PdfBlockPtr block, int flex = 0);
    // The left block at the start and the right block at the end of the row.
    static std::unique_ptr<PdfRow> twoSided(PdfBlockPtr left, PdfBlockPtr right);

    void layout(const PdfLayoutContext &context, qreal width) override;
    qreal naturalWidth(const PdfLayoutContext &context) const override;
    qreal sliceHeight(int, int) const override { return m_height; }
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;

private:
    struct Item
    {
        PdfBlockPtr block;
        int flex;
        qreal x = 0;
    };
    Qt::Alignment m_vertical;
    std::vector<Item> m_items;
    qreal m_height = 0;
};

// Blocks one below the other, each as wide as the column, `spacing` apart. Its parts are its
// children's parts in order, so a column splits wherever its children can.
class PdfColumn : public PdfBlock
{
public:
    explicit PdfColumn(qreal spacing = 0) : m_spacing(spacing) {}

    PdfColumn &add(PdfBlockPtr block);
    const PdfBlocks &children() const { return m_children; }

    void layout(const PdfLayoutContext &context, qreal width) override;
    qreal naturalWidth(const PdfLayoutContext &context) const override;
    int partCount() const override { return m_partStarts.empty() ? 1 : m_partStarts.back(); }
    qreal sliceHeight(int from, int to) const override;
    void paint(QPainter &painter, const QRectF &rect, int from, int to) const override;

private:
    // Calls `visit(child, localFrom, localTo)` for each child with parts in [from, to).
    template<typename Visit> void forSlice(int from, int to, Visit visit) const;

    qreal m_spacing;
    PdfBlocks m_children;
    std::vector<int> m_partStarts; // the first part of each child, then the total
};
