/*
 * Keeps the picture as a scale and a top-left offset in widget coordinates, under a frame
 * recomputed from the widget size each time it is asked for. The first resize large enough for the
 * frame fits the picture to cover it. After that, dragging moves the offset and the wheel scales
 * about the frame's centre; both only repaint. cropRect maps the frame back through offset and
 * scale into picture pixels, so it follows whatever the user did last.
 */
#include "shell/controls/image_crop_view.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QWheelEvent>

#include <cmath>

namespace {

// Applied once per wheel event, whatever the size of its delta; only the delta's sign is read.
constexpr qreal kWheelTowards = 0.9;
constexpr qreal kWheelAway = 1.1;

} // namespace

// A ratio of zero or less becomes 1.
ImageCropView::ImageCropView(const QImage &image, qreal ratio, QWidget *parent)
    : QWidget(parent), m_image(image), m_ratio(ratio > 0 ? ratio : 1)
{
    setObjectName(QStringLiteral("imageCropView"));
    setMinimumSize(200, 200);
    setCursor(Qt::OpenHandCursor);
}

QRectF ImageCropView::frame() const
{
    // In a 552 × 500 widget the area is 504 × 452. Ratio 2 gives 504 × 252, which fits. Ratio 0.5
    // would ask for 1008 in height, so it becomes 226 × 452.
    const QRectF area = QRectF(rect()).adjusted(kFrameMargin, kFrameMargin, -kFrameMargin, -kFrameMargin);
    QSizeF size(area.width(), area.width() / m_ratio);
    if (size.height() > area.height())
        size = QSizeF(area.height() * m_ratio, area.height());
    return QRectF(area.center().x() - size.width() / 2, area.center().y() - size.height() / 2, size.width(),
                  size.height());
}

QRect ImageCropView::cropRect() const
{
    if (m_image.isNull() || m_scale <= 0)
        return {};
    const QRectF f = frame();
    // Undoes the offset and scale: with scale 0.5 and offset (−100, 24), a frame edge at x = 24
    // maps to (24 + 100) / 0.5 = 248.
    const QRectF inImage((f.left() - m_offset.x()) / m_scale, (f.top() - m_offset.y()) / m_scale,
                         f.width() / m_scale, f.height() / m_scale);
    // Whole pixels the frame covers, within the picture.
    const QRect pixels(
        QPoint(int(std::floor(inImage.left() + 1e-6)), int(std::floor(inImage.top() + 1e-6))),
        QPoint(int(std::ceil(inImage.right() - 1e-6)) - 1, int(std::ceil(inImage.bottom() - 1e-6)) - 1));
    // The 1e-6 nudges keep an edge lying on a pixel boundary from gaining a pixel through rounding
    // noise, and 1 comes off because QRect's bottom-right is inclusive. The intersection clips a
    // frame that runs past the picture and is empty when they miss.
    return pixels.intersected(m_image.rect());
}

void ImageCropView::fitToFrame()
{
    if (m_image.isNull())
        return;
    const QRectF f = frame();
    // max, not min, so the picture covers the frame and overflows on one axis: an 800 × 800
    // picture and a 504 × 252 frame give 0.63, drawn 504 × 504.
    m_scale = std::max(f.width() / m_image.width(), f.height() / m_image.height());
    m_offset = QPointF(f.center().x() - m_image.width() * m_scale / 2,
                       f.center().y() - m_image.height() * m_scale / 2);
}

void ImageCropView::scaleAbout(qreal factor, const QPointF &anchor)
{
    // The anchor stays fixed on screen, because the picture point under it moves from anchor −
    // offset to that distance times factor.
    m_offset = anchor - (anchor - m_offset) * factor;
    m_scale *= factor;
    update();
}

void ImageCropView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Fitting waits until the frame has a positive size and runs only once. Later resizes keep the
    // user's scale and offset even though the frame moves.
    if (!m_fitted && width() > 2 * kFrameMargin && height() > 2 * kFrameMargin) {
        fitToFrame();
        m_fitted = true;
    }
}

void ImageCropView::wheelEvent(QWheelEvent *event)
{
    const int steps = event->angleDelta().y();
    if (steps == 0) {
        event->ignore();
        return;
    }
    // A negative vertical delta is a turn towards the user.
    scaleAbout(steps < 0 ? kWheelTowards : kWheelAway, frame().center());
    event->accept();
}

void ImageCropView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Only a left press starts a drag; a set m_dragFrom is what lets mouseMoveEvent move the
    // picture.
    m_dragFrom = event->position();
    setCursor(Qt::ClosedHandCursor);
}

void ImageCropView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragFrom)
        return;
    // Moves by the change since the last event, then takes the new position as the start.
    m_offset += event->position() - *m_dragFrom;
    m_dragFrom = event->position();
    update();
}

void ImageCropView::mouseReleaseEvent(QMouseEvent *)
{
    // Releasing any button ends the drag.
    m_dragFrom.reset();
    setCursor(Qt::OpenHandCursor);
}

void ImageCropView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.fillRect(rect(), QColor(0x20, 0x20, 0x20));
    if (!m_image.isNull())
        painter.drawImage(QRectF(m_offset, QSizeF(m_image.size()) * m_scale), m_image);

    // Outside the frame the picture is dimmed.
    const QRectF f = frame();
    // Two rects in one path, under the default odd-even fill, leave the frame unfilled, so only
    // the outside is dimmed.
    QPainterPath outside;
    outside.addRect(rect());
    outside.addRect(f);
    painter.fillPath(outside, QColor(0, 0, 0, 140));
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::white, 2));
    painter.drawRect(f);
    // Thirds, as a guide.
    painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
    for (int i = 1; i < 3; ++i) {
        painter.drawLine(QPointF(f.left() + f.width() * i / 3, f.top()),
                         QPointF(f.left() + f.width() * i / 3, f.bottom()));
        painter.drawLine(QPointF(f.left(), f.top() + f.height() * i / 3),
                         QPointF(f.right(), f.top() + f.height() * i / 3));
    }
}
