/*
 * Covers the whole host window with a dimmed overlay that holds a rounded, masked box around the
 * content. It follows the window's size through an event filter on its parent. It closes on a
 * click outside the box or on Escape, and deletes itself when closed.
 */
#include "reports/pdf_preview_dialog.h"

#include "shell/style/theme.h"

#include <QFrame>

#include <cmath>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace {

constexpr int kShadowBlur = 20;
constexpr int kShadowSpread = 5;
constexpr int kShadowAlpha = 97; // 38 % black

} // namespace

PdfPreviewDialog::PdfPreviewDialog(QWidget *content, QWidget *host) : QWidget(host->window())
{
    // Closing frees the dialog, and the content reparented into the box goes with it.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);
    m_box = new QFrame(this);
    m_box->setObjectName(QStringLiteral("previewBox"));
    m_box->setAutoFillBackground(true);
    auto *layout = new QVBoxLayout(m_box);
    // Room below the content, so that the rounded corners cut nothing of it.
    layout->setContentsMargins(0, 0, 0, kRadius / 2);
    content->setParent(m_box);
    layout->addWidget(content);
    // The overlay is a child widget, not a window, so it must resize itself whenever the window
    // does.
    parentWidget()->installEventFilter(this);
    place();
    show();
    raise();
    content->setFocus();
}

QRect PdfPreviewDialog::boxGeometry() const
{
    return m_box->geometry();
}

void PdfPreviewDialog::place()
{
    setGeometry(parentWidget()->rect());
    // A 1200-pixel-wide window gives a 900-wide box; a 500-wide one gives a 460-wide box.
    const int width = std::max(0, std::min(kMaxWidth, this->width() - 2 * kMargin));
    const int height = std::max(0, this->height() - 2 * kMargin);
    m_box->setGeometry((this->width() - width) / 2, kMargin, width, height);
    // The content is clipped to the rounded shape.
    QPainterPath shape;
    shape.addRoundedRect(QRectF(m_box->rect()), kRadius, kRadius);
    m_box->setMask(QRegion(shape.toFillPolygon().toPolygon()));
}

bool PdfPreviewDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        place();
    return QWidget::eventFilter(watched, event);
}

void PdfPreviewDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), QColor(0, 0, 0, 138));
    // A soft shadow: rings one over the other, so that it is darkest (38 %) at the box and fades out
    // over the blur beyond the spread.
    const QRectF box = QRectF(m_box->geometry());
    painter.setPen(Qt::NoPen);
    // Eleven rings each of the same alpha add up to kShadowAlpha where all of them overlap, at the
    // box; farther out fewer rings overlap, so the shadow fades.
    const int rings = kShadowBlur / 2 + 1;
    painter.setBrush(QColor(0, 0, 0, int(255 * (1 - std::pow(1 - kShadowAlpha / 255.0, 1.0 / rings)))));
    for (int i = kShadowBlur; i >= 0; i -= 2) {
        const qreal grow = kShadowSpread + i;
        painter.drawRoundedRect(box.adjusted(-grow, -grow, grow, grow), kRadius + grow, kRadius + grow);
    }
}

void PdfPreviewDialog::mousePressEvent(QMouseEvent *event)
{
    // Accepted so the click does not propagate to the window beneath.
    event->accept();
    if (!m_box->geometry().contains(event->position().toPoint()))
        close();
}

void PdfPreviewDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}
