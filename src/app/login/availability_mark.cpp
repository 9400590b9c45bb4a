/*
 * Draws a field's availability state. The child spinner is visible only for checking, while good
 * and bad paint an icon glyph centred in the fixed 28 by 28 widget. Entering good or bad starts
 * m_scale, and each change of its value repaints, so the glyph grows from 0 to 1 with an OutBack
 * overshoot.
 */
#include "app/login/availability_mark.h"

#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "utils/glyphs.h"

#include <QPainter>

namespace {
constexpr QRgb kGood = 0xFF00FF04;
constexpr QRgb kBad = 0xFFFF1100;
} // namespace

AvailabilityMark::AvailabilityMark(QWidget *parent)
    : QWidget(parent), m_spinner(new ProgressSpinner(18, 2, Qt::white, this))
{
    setFixedSize(sizeHint());
    m_spinner->move(5, 5);
    m_spinner->hide();
    m_scale.setDuration(250);
    m_scale.setStartValue(0.0);
    m_scale.setEndValue(1.0);
    m_scale.setEasingCurve(QEasingCurve::OutBack);
    connect(&m_scale, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void AvailabilityMark::setMark(Mark mark)
{
    // Setting the same mark again does nothing, so a repeated good does not replay the scale-in.
    if (mark == m_mark)
        return;
    m_mark = mark;
    m_spinner->setVisible(mark == Mark::checking);
    if (mark == Mark::good || mark == Mark::bad)
        m_scale.start();
    update();
}

void AvailabilityMark::paintEvent(QPaintEvent *)
{
    if (m_mark != Mark::good && m_mark != Mark::bad)
        return;
    const qreal scale =
        m_scale.state() == QAbstractAnimation::Running ? m_scale.currentValue().toReal() : 1.0;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre so the scaling happens about it; the 28-pixel text box is
    // then centred on that point.
    painter.translate(width() / 2.0, height() / 2.0);
    painter.scale(scale, scale);
    painter.setFont(MaterialIcons::font(22));
    painter.setPen(QColor::fromRgba(m_mark == Mark::good ? kGood : kBad));
    painter.drawText(QRectF(-14, -14, 28, 28), Qt::AlignCenter,
                     MaterialIcons::glyph(m_mark == Mark::good ? Glyph::CheckCircle : Glyph::Cancel));
}
