#pragma once

#include <QElapsedTimer>
#include <QPainterPath>
#include <QPointF>
#include <QTimer>
#include <QWidget>

// The five-pointed star that shapes each confetti particle, centred at (w / 2, w / 2) for a
// particle of width w: outer radius w / 2, inner radius w / 5.
QPainterPath drawStar(const QSizeF &size);

// A burst of star confetti blasting in every direction from one point, over whatever lies below;
// it takes no input. It emits for `kPlayMs` from `play`, then lets the last particles fall.
class ConfettiWidget : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kPlayMs = 10000;

    explicit ConfettiWidget(QWidget *parent = nullptr);

    void setOrigin(const QPointF &origin) { m_origin = origin; }
    void play();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Particle
    {
        QPointF position;
        QPointF velocity;
        QSizeF size;
        QColor colour;
        qreal angle = 0;
        qreal spin = 0;
    };

    void emitParticles();
    void step();

    QPointF m_origin;
    QList<Particle> m_particles;
    QElapsedTimer m_clock;
    QTimer m_frame;
};
