#include "shell/controls/circle_painter.h"

#include <QPainter>

#include <algorithm>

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
    for (int ring = 1; ring <= kRings; ++ring) {
        QColor fill = colour;
        fill.setAlpha(ringAlpha(ring, t));
        if (fill.alpha() == 0)
            continue;
        const qreal radius = ringRadius(ring, t, maxRadius);
        painter.setBrush(fill);
        painter.drawEllipse(area.center(), radius, radius);
    }
    painter.restore();
}
