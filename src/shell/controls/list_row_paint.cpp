/*
 * Row drawing helpers that paint straight onto the caller's painter in the current theme's
 * colours; the badge and the focus frame save and restore the painter, so the caller's pen, brush
 * and font are kept.
 */
#include "shell/controls/list_row_paint.h"

#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "utils/glyphs.h"

#include <QPainter>
#include <QStyleOptionViewItem>

namespace {

constexpr int kBadgeSize = 22;
const QColor kBadgeColour(0xF4, 0x43, 0x36); // red

} // namespace

void ListRowPaint::background(QPainter &painter, const QRect &row, Background background)
{
    const ColorScheme &scheme = Theme::scheme();
    if (background == Background::preview) {
        QColor veil = scheme.onSurface;
        veil.setAlphaF(0.08);
        painter.fillRect(row, veil);
    } else if (background == Background::menuOpen) {
        // A scheme without a valid raised colour falls back to the plain surface; Background::none
        // paints nothing.
        painter.fillRect(row, scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh
                                                                    : scheme.surface);
    }
}

void ListRowPaint::passiveBadge(QPainter &painter, const QRectF &avatar)
{
    // The badge's right and bottom edges sit 3 pixels past the avatar's; e.g. a 40-pixel avatar at
    // the origin gives a 22-pixel square from (21, 21).
    const QRectF badge(avatar.right() + 3 - kBadgeSize, avatar.bottom() + 3 - kBadgeSize, kBadgeSize,
                       kBadgeSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The icon's minus is cut out of its circle: the surface shows through it.
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::scheme().surface);
    painter.drawEllipse(badge.adjusted(2, 2, -2, -2));
    painter.setPen(kBadgeColour);
    painter.setFont(MaterialIcons::font(kBadgeSize));
    painter.drawText(badge, Qt::AlignCenter, MaterialIcons::glyph(Glyph::RemoveCircle));
    painter.restore();
}

void ListRowPaint::divider(QPainter &painter, const QRect &row)
{
    QColor line = Theme::scheme().outlineVariant;
    line.setAlphaF(0.1);
    // QRect::bottom() is the row's last pixel row, so the line lies inside the row.
    painter.fillRect(QRect(row.left(), row.bottom(), row.width(), 1), line);
}

void ListRowPaint::focusFrame(QPainter &painter, const QStyleOptionViewItem &option)
{
    if (!(option.state & QStyle::State_HasFocus))
        return;
    painter.save();
    painter.setPen(QPen(Theme::scheme().outline, 1, Qt::DotLine));
    painter.setBrush(Qt::NoBrush);
    // Shrinking by 1 and 2 keeps the 1-pixel pen inside the option's rectangle.
    painter.drawRect(option.rect.adjusted(1, 1, -2, -2));
    painter.restore();
}
