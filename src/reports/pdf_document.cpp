/*
 * Flows content blocks into pages and paints them into a PDF. `layout` measures each block at the
 * content width and splits it into slices of consecutive parts. Each page is filled between the
 * bottom of its header and the top of the footer, and a new page opens when the next slice does
 * not fit. Footers are made only at the end, once the page count is known. `paintPage` draws a
 * page's background, header, slices and footer from what `layout` stored. `write` lays out against
 * a QPdfWriter at 72 dots per inch before painting, so measuring and painting use the same device.
 */
#include "reports/pdf_document.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

namespace {

// Rounding in the measures must not push a slice that fits onto the next page.
constexpr qreal kTolerance = 0.01;

} // namespace

PdfBlockPtr PdfDocument::pageBlock(const PageBlock &make, const PdfLayoutContext &context, int number,
                                   int count) const
{
    // An unset factory gives no block, and so does a factory that returns null; a block that is
    // returned is laid out at the content width before its height is read.
    if (!make)
        return nullptr;
    PdfBlockPtr block = make(PdfPageContext{m_theme, number, count});
    if (block)
        block->layout(context, m_theme.contentRect().width());
    return block;
}

void PdfDocument::layout(QPaintDevice *device)
{
    const PdfLayoutContext context{m_theme, device};
    const QRectF content = m_theme.contentRect();
    m_pages.clear();

    // The footer's height does not change with the numbers it shows.
    const PdfBlockPtr sampleFooter = pageBlock(m_footer, context, 1, 1);
    // `bottom` is the lowest y content may reach: a content bottom of 800 with a 30-point footer
    // leaves 770.
    const qreal bottom = content.bottom() - (sampleFooter ? sampleFooter->height() : 0);

    qreal top = 0; // where the content of the current page starts
    qreal y = 0;
    auto newPage = [&] {
        Page page;
        page.header = pageBlock(m_header, context, int(m_pages.size()) + 1, 0);
        top = content.top() + (page.header ? page.header->height() : 0);
        y = top;
        m_pages.push_back(std::move(page));
    };
    // The height an empty page after the current one offers.
    auto emptyPageRoom = [&] {
        const PdfBlockPtr header = pageBlock(m_header, context, int(m_pages.size()) + 1, 0);
        return bottom - content.top() - (header ? header->height() : 0);
    };

    newPage();
    for (const PdfBlockPtr &block : m_blocks) {
        block->layout(context, content.width());
        const int parts = block->partCount();
        int from = 0;
        while (from < parts) {
            const bool pageEmpty = y <= top;
            const qreal room = bottom - y + kTolerance;
            // A keep-together block moves whole to a fresh page only if it does not fit here but
            // would fit on an empty page; a block taller than any page is split here instead.
            if (from == 0 && !pageEmpty && block->keepTogether()) {
                const qreal whole = block->height();
                if (whole > room && whole <= emptyPageRoom() + kTolerance) {
                    newPage();
                    continue;
                }
            }
            int to = from;
            // Greedy: parts are added while the slice starting at `from` still fits in the room
            // left.
            while (to < parts && block->sliceHeight(from, to + 1) <= room)
                ++to;
            if (to == from) {
                if (!pageEmpty) {
                    newPage();
                    continue;
                }
                to = from + 1; // taller than a page: it runs over the bottom
            }
            const qreal h = block->sliceHeight(from, to);
            m_pages.back().slices.push_back(
                {block.get(), QRectF(content.left(), y, content.width(), h), from, to});
            y += h;
            from = to;
        }
    }

    const int count = pageCount();
    // Footers are built only now, so each gets the final page count.
    for (int i = 0; i < count; ++i)
        m_pages[size_t(i)].footer = pageBlock(m_footer, context, i + 1, count);
}

void PdfDocument::paintPage(QPainter &painter, const Page &page) const
{
    const QRectF content = m_theme.contentRect();
    if (m_theme.background) {
        painter.save();
        m_theme.background(painter, m_theme.pageRect());
        painter.restore();
    }
    if (page.header) {
        const QRectF rect(content.topLeft(), QSizeF(content.width(), page.header->height()));
        page.header->paint(painter, rect, 0, page.header->partCount());
    }
    for (const Slice &slice : page.slices)
        slice.block->paint(painter, slice.rect, slice.from, slice.to);
    if (page.footer) {
        const qreal h = page.footer->height();
        page.footer->paint(painter, QRectF(content.left(), content.bottom() - h, content.width(), h), 0,
                           page.footer->partCount());
    }
}

QByteArray PdfDocument::write()
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setResolution(72);
        writer.setPageLayout(
            QPageLayout(m_theme.pageSize, QPageLayout::Portrait, QMarginsF(), QPageLayout::Point));
        writer.setTitle(m_title);
        writer.setCreator(QStringLiteral("Corvana"));
        layout(&writer);
        QPainter painter(&writer);
        painter.setRenderHint(QPainter::Antialiasing);
        for (int i = 0; i < pageCount(); ++i) {
            if (i > 0)
                writer.newPage();
            paintPage(painter, m_pages[size_t(i)]);
        }
    }
    return bytes;
}
