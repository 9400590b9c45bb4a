#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Text drawing for list rows painted by delegates.

// A font of the given pixel size and weight.
QFont rowFont(int pixelSize, QFont::Weight weight = QFont::Normal);

// Draws `text` on one line in `box`, shrinking the font down to 12 pixels to fit and eliding what
// still does not fit. Plain text only.
void fitText(QPainter &painter, const QRect &box, QFont font, const QString &text, Qt::Alignment align);
