/*
 * Paints one side bar entry as a rounded line holding a Material icon and a label, driven by three
 * states: selected, hovered, and an expansion from 0 (narrow) to 1 (wide). The side bar sets the
 * selection and the expansion. Hover comes from enter and leave events, and a left release inside
 * the entry calls the tap callback. As the expansion grows, the icon slides towards the start of
 * the line and the label fades in. A label too long for its box fades out at its end.
 */
#include "shell/home/side_bar_entry.h"

#include "shell/controls/material_icons.h"
#include "shell/home/side_bar_colors.h"
#include "shell/navigator/text_style.h"
#include "shell/style/theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kEntryRadius = 15;
constexpr int kIconSize = 20;
constexpr int kMarginX = 10;
constexpr int kIconLeft = 16;
constexpr int kLabelGap = 14;
constexpr int kFadeWidth = 24;
} // namespace

SideBarEntry::SideBarEntry(const SideBarItem &item, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_item(item), m_onTap(std::move(onTap))
{
    // The four extra pixels leave room for the 2-pixel insets above and below the painted line.
    setFixedHeight(kHeight + 4);
    setCursor(Qt::PointingHandCursor);
    setLabel(item.label);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void SideBarEntry::setLabel(const QString &label)
{
    m_item.label = label;
    setAccessibleName(label);
    setToolTip(label);
    update();
}

void SideBarEntry::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

void SideBarEntry::setExpansion(qreal expansion)
{
    m_expansion = expansion;
    update();
}

void SideBarEntry::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF line = QRectF(rect()).adjusted(kMarginX, 2, -kMarginX, -2);
    QColor iconColour = m_item.iconColor;
    // Selection and hover share the rounded background but use different scheme colours. Only a
    // selected entry's icon is adjusted for contrast against its background.
    if (m_selected || m_hovered) {
        const QColor background =
            m_selected ? (scheme.dark ? scheme.secondaryContainer : scheme.onSecondaryContainer)
                       : (scheme.dark ? scheme.surface : scheme.onSurface);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(line, kEntryRadius, kEntryRadius);
        if (m_selected)
            iconColour = SideBarColors::iconOn(iconColour, background);
    }

    const QRectF icon = iconBox(line);
    painter.setFont(MaterialIcons::font(kIconSize));
    painter.setPen(iconColour);
    painter.drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(m_item.icon));

    // A fully narrow entry shows only its icon. After that the label's alpha grows with the
    // expansion: an idle entry at 0.5 gets 0.7 × 0.5 = 0.35.
    if (m_expansion <= 0)
        return;
    QColor text(Qt::white);
    text.setAlphaF(float((m_selected || m_hovered ? 1.0 : 0.7) * m_expansion));
    const QFont font = TextStyle::bodyMedium();
    drawFadingText(painter, labelBox(line, icon), text, font);
}

QRectF SideBarEntry::iconBox(const QRectF &line) const
{
    // The icon slides from the centre (narrow) to the start of the line (wide).
    const qreal centred = line.center().x() - kIconSize / 2.0;
    // A linear blend between two positions: at 0 the icon is centred, at 1 it sits kIconLeft from
    // the line's left edge. Example: in a 230-wide entry the centred x is 105; at 0.5 it becomes
    // 105 + (26 − 105) × 0.5 = 65.5.
    const qreal iconX = centred + (line.left() + kIconLeft - centred) * m_expansion;
    return {iconX, line.center().y() - kIconSize / 2.0, qreal(kIconSize), qreal(kIconSize)};
}

QRect SideBarEntry::labelBox(const QRectF &line, const QRectF &icon)
{
    // The box runs from the gap after the icon to 8 pixels short of the line's end. In a narrow
    // entry its width can be zero or negative, and drawFadingText then draws nothing.
    return QRectF(icon.right() + kLabelGap, line.top(), line.right() - icon.right() - kLabelGap - 8,
                  line.height())
        .toRect();
}

bool SideBarEntry::labelFits() const
{
    const QRectF line = QRectF(rect()).adjusted(kMarginX, 2, -kMarginX, -2);
    // Uses the same font and boxes as paintEvent, so the answer holds for the current width and
    // expansion.
    return QFontMetrics(TextStyle::bodyMedium()).horizontalAdvance(m_item.label) <=
           labelBox(line, iconBox(line)).width();
}

void SideBarEntry::drawFadingText(QPainter &painter, const QRect &area, const QColor &colour,
                                  const QFont &font) const
{
    // A label too long for its line fades out towards its end instead of being cut off.
    if (area.width() <= 0)
        return;
    const qreal ratio = devicePixelRatioF();
    // The pixmap is made in device pixels and tagged with the ratio, so the text stays sharp on
    // high-density screens.
    QPixmap text(area.size() * ratio);
    text.setDevicePixelRatio(ratio);
    text.fill(Qt::transparent);
    QPainter textPainter(&text);
    textPainter.setFont(font);
    textPainter.setPen(colour);
    textPainter.drawText(QRect(QPoint(), area.size()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                         m_item.label);
    if (QFontMetrics(font).horizontalAdvance(m_item.label) > area.width()) {
        // The gradient spans the last 24 pixels of the box. DestinationIn scales the text's alpha
        // by it, from full to none.
        QLinearGradient fade(area.width() - kFadeWidth, 0, area.width(), 0);
        fade.setColorAt(0, Qt::black);
        fade.setColorAt(1, Qt::transparent);
        textPainter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        textPainter.fillRect(QRect(QPoint(), area.size()), fade);
    }
    textPainter.end();
    painter.drawPixmap(area.topLeft(), text);
}

void SideBarEntry::enterEvent(QEnterEvent *)
{
    m_hovered = true;
    update();
}

void SideBarEntry::leaveEvent(QEvent *)
{
    m_hovered = false;
    update();
}

void SideBarEntry::mouseReleaseEvent(QMouseEvent *event)
{
    // A tap counts only when the left button is released inside the entry, so dragging off the
    // entry before releasing cancels it.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}
