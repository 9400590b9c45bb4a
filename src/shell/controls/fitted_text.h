#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Draws `text` on one line in `box` as the list rows do: the font shrinks down to 12 pixels to fit
// and what still does not fit ends with an ellipsis. Plain text only.
void drawFittedText(QPainter &painter, const QRect &box, QFont font, const QString &text,
                    Qt::Alignment align);
