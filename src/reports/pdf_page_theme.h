#pragma once

#include "reports/pdf_text.h"

#include <QFont>
#include <QMarginsF>
#include <QPageSize>
#include <QRectF>

#include <functional>

class QPainter;
class QPaintDevice;

// The design every page of a document shares: its size and margins (in points), the text face and
// default text style, and what is drawn under the content of each page against the page's own edges.
struct PdfPageTheme
{
    QPageSize pageSize{QPageSize::A4};
    QMarginsF margins;
    QString fontFamily = QStringLiteral("Roboto");
    PdfTextStyle defaultStyle;
    std::function<void(QPainter &painter, const QRectF &page)> background;

    // The page in points, portrait.
    QRectF pageRect() const { return {QPointF(0, 0), pageSize.sizePoints()}; }
    QRectF contentRect() const { return pageRect().marginsRemoved(margins); }
};

// What laying out a block needs: the theme and the device whose font metrics measure the text
// (the PDF writer at 72 dots per inch, so a point is one unit).
struct PdfLayoutContext
{
    const PdfPageTheme &theme;
    QPaintDevice *device;

    QFont font(const PdfTextStyle &style) const;
};

// The page being laid out, for blocks that differ per page (the footer's page numbers).
struct PdfPageContext
{
    const PdfPageTheme &theme;
    int pageNumber; // from 1
    int pageCount;
};
