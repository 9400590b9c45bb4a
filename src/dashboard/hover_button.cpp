/*
 * Drives the hover fade of a painted button: pointer enter and leave flip one flag and run a
 * single 0-to-1 animation forward or backward, and every animated value triggers a repaint in
 * which painting code can read hoverProgress.
 */
#include "dashboard/hover_button.h"

HoverButton::HoverButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    m_hover.setDuration(200);
    m_hover.setStartValue(0.0);
    m_hover.setEndValue(1.0);
    connect(&m_hover, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

qreal HoverButton::hoverProgress() const
{
    // Outside a running fade the value snaps to the flag, so a stopped animation never leaves a
    // stale in-between value.
    if (m_hover.state() == QAbstractAnimation::Running)
        return m_hover.currentValue().toReal();
    return m_hovered ? 1.0 : 0.0;
}

void HoverButton::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_hover.stop();
    m_hover.setDirection(hovered ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    m_hover.start();
    Q_EMIT hoveredChanged(hovered);
}

void HoverButton::enterEvent(QEnterEvent *)
{
    setHovered(true);
}

void HoverButton::leaveEvent(QEvent *)
{
    setHovered(false);
}
