#pragma once

#include <QImage>
#include <QPointF>
#include <QWidget>

#include <optional>

// The crop area: a picture under a fixed frame of a given aspect ratio. The user drags the picture
// and scales it with the wheel (a step towards the user 0.9 times, a step away 1.1 times); the
// frame stays where it is. The crop is the part of the picture inside the frame, in the picture's
// own pixels.
class ImageCropView : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kFrameMargin = 24;

    // `ratio` is width : height of the frame.
    ImageCropView(const QImage &image, qreal ratio, QWidget *parent = nullptr);

    const QImage &image() const { return m_image; }
    // The frame in widget coordinates.
    QRectF frame() const;
    // Widget pixels per picture pixel.
    qreal scale() const { return m_scale; }
    // The picture's top left corner in widget coordinates.
    QPointF offset() const { return m_offset; }
    // The part of the picture inside the frame, in picture pixels; empty when they do not meet.
    QRect cropRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    // Scales by `factor` about the widget point `anchor`.
    void scaleAbout(qreal factor, const QPointF &anchor);
    // The picture covering the frame, centred on it.
    void fitToFrame();

    QImage m_image;
    qreal m_ratio;
    qreal m_scale = 1;
    QPointF m_offset;
    bool m_fitted = false;
    std::optional<QPointF> m_dragFrom;
};
