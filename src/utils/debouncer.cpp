/*
 * Keeps one pending entry per tag, holding a single-shot timer, the burst's deadline and the
 * latest action. The timeout, flush and cancel all go through take, which removes the entry and
 * retires its timer; run then calls the action unless its context is gone.
 */
#include "debouncer.h"

#include <QTimer>

#include <algorithm>

Debouncer::Debouncer(QObject *parent) : QObject(parent) {}

void Debouncer::debounce(const QString &tag, std::chrono::milliseconds delay, Action action,
                         const QObject *context, std::chrono::milliseconds maxWait)
{
    // operator[] creates an empty entry on a tag's first call; a missing timer marks the start of
    // a burst, so the maxWait deadline is set only then.
    Pending &pending = m_pending[tag];
    if (!pending.timer) {
        if (maxWait > std::chrono::milliseconds::zero())
            pending.latest = QDeadlineTimer(maxWait, Qt::PreciseTimer);
        pending.timer = new QTimer(this);
        pending.timer->setSingleShot(true);
        // A coarse timer may fire up to 5 % early; an action must never run before its delay.
        pending.timer->setTimerType(Qt::PreciseTimer);
        connect(pending.timer, &QTimer::timeout, this, [this, tag] { run(take(tag)); });
    }
    pending.action = std::move(action);
    // hasContext is kept apart because a null QPointer cannot tell a context never given from one
    // destroyed.
    pending.hasContext = context != nullptr;
    pending.context = context;
    const auto untilLatest = std::chrono::milliseconds(pending.latest.remainingTime());
    // A forever deadline reports -1 as its remaining time, hence the isForever test. Example:
    // delay 300 ms, maxWait 1000 ms, calls every 200 ms; the call at 800 ms finds 200 ms left, so
    // the action runs at 1000 ms.
    if (!pending.latest.isForever() && untilLatest < delay)
        delay = untilLatest;
    pending.timer->start(std::max(delay, std::chrono::milliseconds::zero()));
}

bool Debouncer::isPending(const QString &tag) const
{
    return m_pending.contains(tag);
}

void Debouncer::flush(const QString &tag)
{
    if (m_pending.contains(tag))
        run(take(tag));
}

void Debouncer::flushAll()
{
    QList<QString> tags = m_pending.keys();
    std::sort(tags.begin(), tags.end(), [this](const QString &a, const QString &b) {
        return m_pending.constFind(a)->timer->remainingTime() <
               m_pending.constFind(b)->timer->remainingTime();
    });
    QList<Pending> due;
    for (const QString &tag : tags)
        due.append(take(tag));
    // Actions may debounce again; those new calls stay pending.
    for (Pending &pending : due)
        run(std::move(pending));
}

void Debouncer::cancel(const QString &tag)
{
    take(tag);
}

void Debouncer::cancelAll()
{
    for (const QString &tag : m_pending.keys())
        take(tag);
}

Debouncer::Pending Debouncer::take(const QString &tag)
{
    Pending pending = m_pending.take(tag);
    if (pending.timer) {
        pending.timer->stop();
        // deleteLater, because take can run inside this very timer's timeout signal.
        pending.timer->deleteLater();
    }
    return pending;
}

void Debouncer::run(Pending pending)
{
    if (!pending.action || (pending.hasContext && !pending.context))
        return;
    pending.action();
}
