#include "shell/home/side_bar_entry.h"

#include "app/theme.h"
#include "shell/material_icons.h"
#include "shell/navigator/text_style.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kRadius = 15;
constexpr int kIconSize = 20;
constexpr int kMarginX = 10;
constexpr int kIconLeft = 16;
constexpr int kLabelGap = 14;
} // namespace

SideBarEntry::SideBarEntry(const SideBarItem &item, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_item(item), m_onTap(std::move(onTap))
{
    setFixedHeight(kHeight + 4);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(item.label);
    setToolTip(item.label);
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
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
    if (m_selected || m_hovered) {
        const QColor background =
            m_selected ? (scheme.dark ? scheme.secondaryContainer : scheme.onSecondaryContainer)
                       : (scheme.dark ? scheme.surface : scheme.onSurface);
        painter.setPen(Qt::NoPen);
        painter.setBrush(background);
        painter.drawRoundedRect(line, kRadius, kRadius);
    }

    // The icon slides from the centre (narrow) to the start of the line (wide).
    const qreal centred = line.center().x() - kIconSize / 2.0;
    const qreal iconX = centred + (line.left() + kIconLeft - centred) * m_expansion;
    const QRectF icon(iconX, line.center().y() - kIconSize / 2.0, kIconSize, kIconSize);
    painter.setFont(MaterialIcons::font(kIconSize));
    painter.setPen(m_item.iconColor);
    painter.drawText(icon, Qt::AlignCenter, MaterialIcons::glyph(m_item.icon));

    if (m_expansion <= 0)
        return;
    QColor text(Qt::white);
    text.setAlphaF(float((m_selected || m_hovered ? 1.0 : 0.7) * m_expansion));
    const QFont font = TextStyle::bodyMedium();
    painter.setFont(font);
    painter.setPen(text);
    const QRectF label(icon.right() + kLabelGap, line.top(), line.right() - icon.right() - kLabelGap - 8,
                       line.height());
    painter.drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                     QFontMetrics(font).elidedText(m_item.label, Qt::ElideRight, int(label.width())));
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
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}
