#pragma once

#include "reports/pdf_block.h"

#include <QByteArray>

#include <functional>

class QPaintDevice;

// A document of pages in one page theme: content blocks flowing from page to page, an optional
// header and footer block per page. It is measured with the PDF writer's font metrics, laid out into
// pages, then painted; `write` does all three. Holds no widgets, so it can be built and written off
// the user-interface thread.
class PdfDocument
{
public:
    // The header or footer of one page; none when it gives null. A footer knows the page count, a
    // header does not (it is laid out before the count is known).
    using PageBlock = std::function<PdfBlockPtr(const PdfPageContext &page)>;

    // Where one slice of a block went.
    struct Slice
    {
        const PdfBlock *block;
        QRectF rect;
        int from;
        int to;
    };

    explicit PdfDocument(PdfPageTheme theme) : m_theme(std::move(theme)) {}

    void setTitle(const QString &title) { m_title = title; }
    void setHeader(PageBlock header) { m_header = std::move(header); }
    void setFooter(PageBlock footer) { m_footer = std::move(footer); }
    void add(PdfBlockPtr block) { m_blocks.push_back(std::move(block)); }

    const PdfPageTheme &theme() const { return m_theme; }

    // Lays the content out into pages, measuring text on `device`.
    void layout(QPaintDevice *device);
    // Lays out and writes the document; the bytes of the PDF file.
    QByteArray write();

    // After `layout`: the pages and the slices of content blocks each holds, from the top.
    int pageCount() const { return int(m_pages.size()); }
    const std::vector<Slice> &slices(int pageIndex) const { return m_pages[size_t(pageIndex)].slices; }

private:
    struct Page
    {
        PdfBlockPtr header;
        PdfBlockPtr footer;
        std::vector<Slice> slices;
    };

    PdfBlockPtr pageBlock(const PageBlock &make, const PdfLayoutContext &context, int number,
                          int count) const;
    void paintPage(QPainter &painter, const Page &page) const;

    PdfPageTheme m_theme;
    QString m_title;
    PageBlock m_header;
    PageBlock m_footer;
    PdfBlocks m_blocks;
    std::vector<Page> m_pages;
};
