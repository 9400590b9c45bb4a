#include "shell/controls/circle_painter.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

int CirclePainter::ringAlpha(int ring, qreal t)
{
    const qreal opacity = std::clamp(1.0 - qreal(ring - 1) / kRings - t, 0.0, 1.0);
    return int(opacity * 255);
}

qreal CirclePainter::ringRadius(int ring, qreal t, qreal maxRadius)
{
    return maxRadius * (ring * t + 1) * t;
}

void CirclePainter::paint(QPainter &painter, const QRectF &area, const QColor &colour, qreal maxRadius,
                          qreal t)
{
    if (maxRadius <= 0)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setClipRect(area, Qt::IntersectClip);
    // The rings are one colour: where several cover a pixel, what shows depends only on their
    // alphas. The rings that cover the whole area (soon all but the smallest) are drawn as one fill
    // of their alphas together, the others as circles.
    const QPointF centre = area.center();
    const qreal cornerDistance = std::hypot(area.width() / 2, area.height() / 2);
    qreal uncovered = 1; // what the covering rings leave of the colour beneath
    for (int ring = 1; ring <= kRings; ++ring) {
        const int alpha = ringAlpha(ring, t);
        if (alpha == 0)
            continue;
        const qreal radius = ringRadius(ring, t, maxRadius);
        if (radius >= cornerDistance) {
            uncovered *= 1 - alpha / 255.0;
            continue;
        }
        QColor fill = colour;
        fill.setAlpha(alpha);
        painter.setBrush(fill);
        painter.drawEllipse(centre, radius, radius);
    }
    if (uncovered < 1) {
        QColor fill = colour;
        fill.setAlpha(qRound((1 - uncovered) * 255));
        painter.fillRect(area, fill);
    }
    painter.restore();
}
