/*
 * Draws the switch from one value, 0 for off and 1 for on, which the toggled handler animates
 * forward or backward over 150 ms, repainting at each step; with no animation running, the checked
 * state gives 0 or 1 directly. Theme changes repaint with the new scheme's colours.
 */
#include "shell/controls/toggle_switch.h"

#include "shell/style/theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFixedSize(sizeHint());
    m_slide.setDuration(150);
    m_slide.setStartValue(0.0);
    m_slide.setEndValue(1.0);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // A flip during a slide restarts from the start of the new direction, not from where the
        // thumb was.
        m_slide.stop();
        m_slide.setDirection(on ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
        m_slide.start();
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme &scheme = Theme::scheme();
    const qreal on = m_slide.state() == QAbstractAnimation::Running ? m_slide.currentValue().toReal()
                                                                    : (isChecked() ? 1.0 : 0.0);
    const QRectF track = QRectF(rect()).adjusted(2, 2, -2, -2);
    // Colours switch at the halfway point, while the thumb's place and size move smoothly.
    painter.setPen(QPen(on > 0.5 ? scheme.primary : scheme.outline, 2));
    painter.setBrush(on > 0.5 ? scheme.primary : scheme.surfaceContainerHighest);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    // Example: at 52×32 the track is 28 high, half 14; the thumb's radius grows from 8 when off to
    // 10 when on, its centre moving from 14 px inside the left end to 14 px inside the right.
    const qreal small = track.height() / 2 - 6;
    const qreal large = track.height() / 2 - 4;
    const qreal radius = small + (large - small) * on;
    const qreal left = track.left() + track.height() / 2;
    const qreal right = track.right() - track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on > 0.5 ? scheme.onPrimary : scheme.outline);
    painter.drawEllipse(QPointF(left + (right - left) * on, track.center().y()), radius, radius);
    // The dotted outline is drawn on the whole widget, outside the track, only while it has focus.
    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(scheme.primary, 1, Qt::DotLine));
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), height() / 2.0,
                                height() / 2.0);
    }
}
