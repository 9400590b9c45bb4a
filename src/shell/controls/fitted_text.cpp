#include "shell/controls/fitted_text.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

constexpr int kMinPixelSize = 12;

} // namespace

void drawFittedText(QPainter &painter, const QRect &box, QFont font, const QString &text, Qt::Alignment align)
{
    while (font.pixelSize() > kMinPixelSize && QFontMetrics(font).horizontalAdvance(text) > box.width())
        font.setPixelSize(font.pixelSize() - 1);
    painter.setFont(font);
    painter.drawText(box, int(align | Qt::AlignVCenter | Qt::TextSingleLine),
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, box.width()));
}
