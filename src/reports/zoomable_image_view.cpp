/*
 * Shows one image in a graphics scene, scaled to fit the viewport less a margin on every side,
 * then multiplied by the user's zoom factor. Every change of image, zoom or widget size goes
 * through `applyScale`, which rebuilds the whole view transform from the fit and the zoom, so the
 * zoom always stays relative to the fitted size of the moment.
 */
#include "reports/zoomable_image_view.h"

#include <QGraphicsPixmapItem>
#include <QKeyEvent>
#include <QWheelEvent>

ZoomableImageView::ZoomableImageView(QWidget *parent) : QGraphicsView(parent)
{
    setScene(new QGraphicsScene(this));
    setFrameShape(QFrame::NoFrame);
    setDragMode(QGraphicsView::ScrollHandDrag);
    setTransformationAnchor(QGraphicsView::AnchorUnderMouse);
    setRenderHint(QPainter::SmoothPixmapTransform);
    setAlignment(Qt::AlignCenter);
    setBackgroundBrush(Qt::NoBrush);
    setFocusPolicy(Qt::StrongFocus);
}

void ZoomableImageView::setImage(const QImage &image)
{
    m_image = image;
    // Clearing deletes the previous pixmap item, so `m_item` is replaced right after.
    scene()->clear();
    m_item = scene()->addPixmap(QPixmap::fromImage(image));
    m_item->setTransformationMode(Qt::SmoothTransformation);
    scene()->setSceneRect(m_item->boundingRect());
    // A new image starts back at the fitted size.
    m_zoom = 1;
    applyScale();
}

void ZoomableImageView::setZoom(qreal zoom)
{
    m_zoom = std::clamp(zoom, kMinZoom, kMaxZoom);
    applyScale();
}

void ZoomableImageView::applyScale()
{
    if (!m_item || m_image.isNull())
        return;
    const QSizeF room = QSizeF(viewport()->size()) - QSizeF(2 * kMargin, 2 * kMargin);
    const QSizeF size = m_image.size();
    // Viewport 840×640 gives room 800×600; for a 1600×900 image the fit is min(0.5, 0.667) = 0.5.
    // The 0.01 floor keeps the scale positive when the viewport is smaller than the margins.
    const qreal fit = std::max(0.01, std::min(room.width() / size.width(), room.height() / size.height()));
    setTransform(QTransform::fromScale(fit * m_zoom, fit * m_zoom));
}

void ZoomableImageView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    applyScale();
}

void ZoomableImageView::wheelEvent(QWheelEvent *event)
{
    // One wheel notch is 120, and each notch multiplies the zoom by 1.25; deltas under one notch
    // are dropped.
    const int steps = event->angleDelta().y() / 120;
    if (steps != 0)
        setZoom(m_zoom * std::pow(1.25, steps));
    event->accept();
}

void ZoomableImageView::keyPressEvent(QKeyEvent *event)
{
    // The "=" key zooms in too, since it shares the key with "+" on many layouts.
    if (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Equal)
        setZoom(m_zoom * 1.25);
    else if (event->key() == Qt::Key_Minus)
        setZoom(m_zoom / 1.25);
    else if (event->key() == Qt::Key_0)
        setZoom(1);
    else
        QGraphicsView::keyPressEvent(event);
}
