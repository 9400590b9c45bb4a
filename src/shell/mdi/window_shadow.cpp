/*
 * Draws a shadow as nested translucent rounded rectangles over the card's geometry, grown by
 * kSpread on each side and shifted down by kOffsetY.
 */
#include "shell/mdi/window_shadow.h"

#include <QPainter>

WindowShadow::WindowShadow(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void WindowShadow::follow(const QWidget *card)
{
    setGeometry(card->geometry().adjusted(-kSpread, -kSpread + kOffsetY, kSpread, kSpread + kOffsetY));
    setVisible(card->isVisible());
    stackUnder(const_cast<QWidget *>(card));
}

void WindowShadow::paintEvent(QPaintEvent *)
{
    // Rings from the outside in, each a little darker: a blur without an image filter.
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int ring = 0; ring < kSpread; ++ring) {
        // Alpha grows from 3 at the outer ring to 10 at ring 21, and the overlapping rings darken
        // toward the centre.
        painter.setBrush(QColor(0, 0, 0, 3 + ring / 3));
        const QRectF area = QRectF(rect()).adjusted(ring, ring, -ring, -ring);
        painter.drawRoundedRect(area, kCornerRadius + kSpread - ring, kCornerRadius + kSpread - ring);
    }
}
