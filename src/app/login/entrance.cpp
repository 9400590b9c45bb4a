/*
 * Puts an opacity effect on the widget at once, so it stays invisible through the delay, then
 * animates that opacity from 0 to 1.
 */
#include "app/login/entrance.h"

#include <QGraphicsOpacityEffect>
#include <QPropertyAnimation>
#include <QTimer>
#include <QWidget>

void Entrance::fadeIn(QWidget *widget, int delayMs, int durationMs)
{
    auto *effect = new QGraphicsOpacityEffect(widget);
    effect->setOpacity(0.0);
    widget->setGraphicsEffect(effect);
    auto *fade = new QPropertyAnimation(effect, "opacity", widget);
    fade->setDuration(durationMs);
    fade->setStartValue(0.0);
    fade->setEndValue(1.0);
    fade->setEasingCurve(QEasingCurve::OutCubic);
    // Once in place the widget draws without the effect again.
    QObject::connect(fade, &QAbstractAnimation::finished, widget,
                     [widget] { widget->setGraphicsEffect(nullptr); });
    // The timer and the animation both die with the widget, so a widget destroyed during the delay
    // never starts the fade; the animation deletes itself once it stops.
    QTimer::singleShot(delayMs, fade, [fade] { fade->start(QAbstractAnimation::DeleteWhenStopped); });
}
