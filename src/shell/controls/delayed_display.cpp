/*
 * Holds one centred child that a single-shot timer reveals. Each non-spontaneous show hides the
 * child and restarts the wait; a hide stops the timer and hides the child. Spontaneous events from
 * the window system are ignored. Mouse events pass through.
 */
#include "shell/controls/delayed_display.h"

#include <QGridLayout>
#include <QShowEvent>

DelayedDisplay::DelayedDisplay(QWidget *child, std::chrono::milliseconds delay, QWidget *parent)
    : QWidget(parent), m_child(child)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child, 0, 0, Qt::AlignCenter);
    QSizePolicy policy = child->sizePolicy();
    // Keeping its size while hidden reserves the room, so nothing around it shifts when the child
    // appears.
    policy.setRetainSizeWhenHidden(true);
    child->setSizePolicy(policy);
    child->hide();

    m_timer.setSingleShot(true);
    m_timer.setInterval(delay);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        m_child->show();
        Q_EMIT childShown();
    });
}

void DelayedDisplay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (event->spontaneous())
        return; // the window coming back from the task bar, not a new showing
    m_child->hide();
    m_timer.start();
}

void DelayedDisplay::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_timer.stop();
    m_child->hide();
}
