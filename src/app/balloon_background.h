#pragma once

#include <QPixmap>

class QPainter;
class QRect;

// The balloon picture behind the splash and the sign-in screens.
QPixmap balloonBackground();

// Fills `area` with the dark colour, then draws `picture` scaled to cover it, cropped evenly on its
// longer side. A null picture leaves the dark colour alone.
void paintBalloonBackground(QPainter &painter, const QRect &area, const QPixmap &picture);
