/*
 * Shows a PDF's pages stacked in a scroll area. The bytes stay in a buffer that QPdfDocument
 * reads, and each page's size comes from its point size scaled to a width capped at kMaxPageWidth.
 * Only pages that meet the viewport are rendered, each image cached by index until the page width
 * changes. The scroll range is the sum of page heights and gaps, recomputed on load and on resize.
 */
#include "reports/pdf_pages_view.h"

#include "shell/style/theme.h"

#include <QPainter>
#include <QScrollBar>

PdfPagesView::PdfPagesView(QWidget *parent) : QAbstractScrollArea(parent), m_document(this)
{
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::StrongFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    verticalScrollBar()->setSingleStep(40);
}

QString PdfPagesView::load(const QByteArray &pdf)
{
    // Cached images belong to the old document, and the buffer must be closed before its data is
    // replaced.
    m_rendered.clear();
    m_buffer.close();
    m_buffer.setData(pdf);
    m_buffer.open(QIODevice::ReadOnly);
    m_document.load(&m_buffer);
    updateScrollRange();
    viewport()->update();
    if (m_document.status() != QPdfDocument::Status::Ready || m_document.pageCount() == 0)
        return QStringLiteral("PDF okunamadı");
    return {};
}

int PdfPagesView::pageWidth() const
{
    return std::max(1, std::min(kMaxPageWidth, viewport()->width() - 2 * kSpacing));
}

int PdfPagesView::pageHeight(int index) const
{
    const QSizeF points = m_document.pagePointSize(index);
    if (points.width() <= 0)
        return pageWidth();
    // The height keeps the page's aspect: a 595 by 842 point page drawn 800 pixels wide is 1132
    // pixels tall.
    return qRound(pageWidth() * points.height() / points.width());
}

QRect PdfPagesView::pageRect(int index) const
{
    // Offsets are added up page by page, so the cost grows with the index.
    int y = kSpacing - verticalScrollBar()->value();
    for (int i = 0; i < index; ++i)
        y += pageHeight(i) + kSpacing;
    return {(viewport()->width() - pageWidth()) / 2, y, pageWidth(), pageHeight(index)};
}

void PdfPagesView::updateScrollRange()
{
    int total = kSpacing;
    for (int i = 0; i < m_document.pageCount(); ++i)
        total += pageHeight(i) + kSpacing;
    verticalScrollBar()->setPageStep(viewport()->height());
    verticalScrollBar()->setRange(0, std::max(0, total - viewport()->height()));
}

QImage PdfPagesView::renderedPage(int index, const QSize &size)
{
    // A new width makes every cached render the wrong size, so the cache starts over.
    if (m_renderedWidth != size.width()) {
        m_rendered.clear();
        m_renderedWidth = size.width();
    }
    auto found = m_rendered.constFind(index);
    if (found != m_rendered.constEnd())
        return *found;
    QImage image = m_document.render(index, size);
    m_rendered.insert(index, image);
    return image;
}

void PdfPagesView::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    const ColorScheme &scheme = Theme::scheme();
    painter.fillRect(viewport()->rect(), palette().color(QPalette::PlaceholderText));
    const qreal ratio = devicePixelRatioF();
    for (int i = 0; i < m_document.pageCount(); ++i) {
        const QRect rect = pageRect(i);
        if (rect.bottom() < 0)
            continue;
        if (rect.top() > viewport()->height())
            break;
        // Rendered in device pixels so that pages stay sharp on high-density screens.
        QImage page = renderedPage(i, rect.size() * ratio);
        page.setDevicePixelRatio(ratio);
        painter.fillRect(rect, Qt::white);
        painter.drawImage(rect.topLeft(), page);
        painter.setPen(scheme.outlineVariant);
        painter.drawRect(rect.adjusted(0, 0, -1, -1));
    }
}

void PdfPagesView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
}

void PdfPagesView::changeEvent(QEvent *event)
{
    QAbstractScrollArea::changeEvent(event);
    if (event->type() == QEvent::PaletteChange)
        viewport()->update();
}
