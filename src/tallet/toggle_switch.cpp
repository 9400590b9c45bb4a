/*
 * Paints a checkable button as a rounded track with a round thumb. On a toggle the thumb slides
 * between the two ends over 150 ms. The animation drives a position from 0 to 1; paintEvent uses
 * it while the animation runs and otherwise uses 0 or 1 from the checked state. The switch
 * repaints on every animation step and on every theme change.
 */
#include "toggle_switch.h"

#include "shell/style/theme.h"

#include <QPainter>

ToggleSwitch::ToggleSwitch(QWidget *parent) : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_slide.setDuration(150);
    m_slide.setEasingCurve(QEasingCurve::OutCubic);
    connect(&m_slide, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        // Stopped first, so the new start and end values apply to a fresh run.
        m_slide.stop();
        m_slide.setStartValue(on ? 0.0 : 1.0);
        m_slide.setEndValue(on ? 1.0 : 0.0);
        // A hidden switch starts no animation, so its next paint shows the end position at once.
        if (isVisible())
            m_slide.start();
        update();
    });
    connect(&Theme::instance(), &Theme::changed, this, qOverload<>(&QWidget::update));
}

void ToggleSwitch::paintEvent(QPaintEvent *)
{
    const ColorScheme &scheme = Theme::scheme();
    const bool on = isChecked();
    const qreal position =
        m_slide.state() == QAbstractAnimation::Running ? m_slide.currentValue().toReal() : (on ? 1.0 : 0.0);

    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    const qreal radius = track.height() / 2;
    // Colours follow the checked state at once; only the thumb's place and size animate.
    painter.setPen(on ? Qt::NoPen : QPen(scheme.outline, 2));
    painter.setBrush(on ? scheme.primary : scheme.surfaceContainerHighest);
    painter.drawRoundedRect(on ? track : track.adjusted(1, 1, -1, -1), radius, radius);

    // The thumb grows from 16 (off) to 24 (on) across the slide.
    const qreal thumb = 16 + 8 * position;
    const qreal left = track.left() + radius;
    // The thumb's centre travels from left + radius to right − radius: in a 52×32 widget the track
    // is 50×30 with radius 15, so the centre moves 20 px.
    const QPointF centre(left + (track.width() - 2 * radius) * position, track.center().y());
    painter.setPen(Qt::NoPen);
    painter.setBrush(on ? scheme.onPrimary : scheme.outline);
    painter.drawEllipse(centre, thumb / 2, thumb / 2);

    if (hasFocus()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(scheme.primary, 1.5));
        // The focus ring covers the whole widget, inset by half a pixel, outside the track.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius + 1, radius + 1);
    }
}
