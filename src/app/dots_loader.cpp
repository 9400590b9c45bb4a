/*
 * Draws a spinner of four dots whose opacity rises from 0 to 1 over kFadeMs once the widget has
 * been shown for delayMs. A 16 ms timer repaints it only while it is visible. The elapsed clock
 * starts at the first show and is never restarted, so a later show carries on the turn and keeps
 * the fade already reached.
 */
#include "app/dots_loader.h"

#include <QPainter>

#include <algorithm>

#include <cmath>
#include <numbers>

DotsLoader::DotsLoader(int size, const QColor &colour, int delayMs, QWidget *parent)
    : QWidget(parent), m_size(size), m_color(colour), m_delayMs(delayMs)
{
    setFixedSize(size, size);
    // 16 ms between repaints gives about 60 frames a second.
    m_frame.setInterval(16);
    connect(&m_frame, &QTimer::timeout, this, qOverload<>(&QWidget::update));
}

qreal DotsLoader::opacity() const
{
    // Before the first show the clock is invalid, so a loader that was never shown stays fully
    // transparent.
    if (!m_clock.isValid())
        return 0.0;
    // With delayMs 200 and 400 ms elapsed, (400 - 200) / 400 gives 0.5; before the delay the value
    // is negative and clamps to 0.
    return std::clamp(qreal(m_clock.elapsed() - m_delayMs) / kFadeMs, 0.0, 1.0);
}

void DotsLoader::paintEvent(QPaintEvent *)
{
    const qreal visible = opacity();
    if (visible <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(visible);
    painter.setPen(Qt::NoPen);
    painter.setBrush(m_color);
    // The fraction of a full turn, from 0 up to just under 1, repeating every kTurnMs.
    const qreal turn = qreal(m_clock.elapsed() % kTurnMs) / kTurnMs;
    const qreal radius = m_size * 0.34;
    const QPointF centre(m_size / 2.0, m_size / 2.0);
    // The dots are a quarter turn apart, and each sits 0.34 of the size from the centre.
    for (int i = 0; i < 4; ++i) {
        const qreal angle = (turn + i / 4.0) * 2.0 * std::numbers::pi;
        // The dots swell and shrink in turn as they go round.
        const qreal dot = m_size * (0.12 + 0.04 * std::sin(angle * 2.0));
        painter.drawEllipse(centre + QPointF(std::cos(angle), std::sin(angle)) * radius, dot, dot);
    }
}

void DotsLoader::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only the first show starts the clock, so showing the loader again neither restarts the delay
    // nor replays the fade.
    if (!m_clock.isValid())
        m_clock.start();
    m_frame.start();
}

void DotsLoader::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    m_frame.stop();
}
