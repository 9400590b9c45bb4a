/*
 * Fades the logo in linearly and scales it about its centre with an out-cubic curve, both driven
 * by one animation's current time.
 */
#include "app/splash_logo.h"

#include <QEasingCurve>
#include <QPainter>

#include <algorithm>

SplashLogo::SplashLogo(const QPixmap &logo, int size, QWidget *parent) : QWidget(parent), m_logo(logo)
{
    setFixedSize(size, size);
    m_entrance.setStartValue(0.0);
    m_entrance.setEndValue(1.0);
    m_entrance.setDuration(kFadeMs);
    connect(&m_entrance, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void SplashLogo::paintEvent(QPaintEvent *)
{
    const int elapsed = m_entrance.currentTime();
    const qreal opacity = std::min(1.0, qreal(elapsed) / kFadeMs);
    // At 250 ms: opacity 250/800 = 0.3125, and scale progress 0.5 gives 1 − 0.5³ = 0.875; scale
    // reaches 1 at 500 ms, opacity at 800 ms.
    const qreal scale =
        QEasingCurve(QEasingCurve::OutCubic).valueForProgress(std::min(1.0, qreal(elapsed) / kScaleMs));
    if (opacity <= 0.0 || scale <= 0.0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(opacity);
    const QPointF centre = QRectF(rect()).center();
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    painter.drawPixmap(rect(), m_logo);
}

void SplashLogo::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only an untouched animation starts, so later showings do not replay it.
    if (m_entrance.state() == QAbstractAnimation::Stopped && m_entrance.currentTime() == 0)
        m_entrance.start();
}
