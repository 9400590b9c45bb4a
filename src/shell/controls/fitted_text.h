#pragma once

#include <QFont>
#include <QRect>
#include <QString>

class QPainter;

// Draws `text` on one line in `box` as the list rows do: the font shrinks down to 12 pixels to fit
// and what still does not fit ends with an ellipsis. Plain text only.
void drawFittedText(QPainter &painter, const QRect &box, QFont font, const QString &text,
                    Qt::Alignment align);

// `QFontMetrics(font).horizontalAdvance(text)` and `.elidedText(text, Qt::ElideRight, width)`,
// remembered: a list repaints the same texts in the same fonts again and again, and laying a text
// out is what its rows' painting costs most. Same answers as the font metrics'; forgotten when the
// application's fonts change.
int textAdvance(const QFont &font, const QString &text);
QString elidedText(const QFont &font, const QString &text, int width);
