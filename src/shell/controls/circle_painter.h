#pragma once

#include <QColor>
#include <QRectF>

class QPainter;

// The rings of a ripple: filled circles centred in the painted area that grow and fade as the
// animation value t runs from 0 to 1.
class CirclePainter
{
public:
    static constexpr int kRings = 7;

    // Alpha (0 to 255) and radius of ring i (1 to 7) at t.
    static int ringAlpha(int ring, qreal t);
    static qreal ringRadius(int ring, qreal t, qreal maxRadius);

    static void paint(QPainter &painter, const QRectF &area, const QColor &colour, qreal maxRadius, qreal t);
};
