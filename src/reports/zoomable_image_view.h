#pragma once

#include <QGraphicsView>
#include <QImage>

class QGraphicsPixmapItem;

// A picture fitted inside the view and centred, with 20 pixels of free margin around it, that the
// user zooms from 0.5× to 4× of the fitted size (the wheel, or the + and - keys) and pans by dragging.
class ZoomableImageView : public QGraphicsView
{
    Q_OBJECT
public:
    static constexpr qreal kMinZoom = 0.5;
    static constexpr qreal kMaxZoom = 4.0;
    static constexpr int kMargin = 20;

    explicit ZoomableImageView(QWidget *parent = nullptr);

    void setImage(const QImage &image);
    QImage image() const { return m_image; }
    qreal zoom() const { return m_zoom; }
    // Zooms to `zoom` times the fitted size, kept within the bounds.
    void setZoom(qreal zoom);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void applyScale();

    QImage m_image;
    QGraphicsPixmapItem *m_item = nullptr;
    qreal m_zoom = 1;
};
