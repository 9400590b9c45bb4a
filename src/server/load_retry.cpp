/*
 * Reruns a failed load on a doubling single-shot timer, but the timer only retries while the push
 * channel reports connected; a timer that expires with the channel down does nothing. Two other
 * triggers can run the load sooner: the service reaching the channel, spaced by kAnswerSpacing
 * from the last try, and a Show event of the watched widget. m_waiting marks a pending retry, and
 * answered, cancel and retryNow clear it together with the timer.
 */
#include "server/load_retry.h"

#include "server/push_channel.h"

#include <QEvent>

#include <algorithm>
#include <utility>

namespace {

// These are shared by the whole file rather than per instance, so setDelays changes the later
// failures of every LoadRetry.
std::chrono::milliseconds firstDelay = LoadRetry::kFirstDelay;
std::chrono::milliseconds longestDelay = LoadRetry::kLongestDelay;

bool channelOpen()
{
    return socketChannel().state().value() == PushChannel::State::connected;
}

} // namespace

LoadRetry::LoadRetry(std::function<void()> load, QObject *parent) : QObject(parent), m_load(std::move(load))
{
    m_timer.setSingleShot(true);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (channelOpen())
            retryNow();
    });
    connect(&socketChannel(), &PushChannel::serviceReached, this, [this] {
        if (!m_waiting || !channelOpen())
            return;
        // At most one try a kAnswerSpacing for the answers, so that loads failing with answers of
        // the service (an error reply) do not set each other off.
        const qint64 spacing = kAnswerSpacing.count();
        // Before any try, the spacing counts as already passed, so the first answer retries at
        // once.
        const qint64 since = m_sinceTry.isValid() ? m_sinceTry.elapsed() : spacing;
        if (since >= spacing)
            retryNow();
        else if (!m_timer.isActive() || m_timer.remainingTime() > spacing - since)
            m_timer.start(int(spacing - since));
    });
}

LoadRetry::~LoadRetry() = default;

void LoadRetry::setDelays(std::chrono::milliseconds first, std::chrono::milliseconds longest)
{
    firstDelay = first;
    longestDelay = std::max(first, longest);
}

void LoadRetry::failed()
{
    // The holder is looked up only while none is set: the nearest widget among the parents becomes
    // the watched page.
    if (!m_holder) {
        QObject *widget = parent();
        while (widget && !widget->isWidgetType())
            widget = widget->parent();
        if (widget)
            watchShown(widget);
    }
    // With 1000 ms and 30000 ms, failures in a row wait 1000, 2000, 4000, 8000 and 16000, then
    // 30000 from then on; the shift itself is capped at 16 however many failures follow.
    const int doublings = std::min(m_failures, 16);
    ++m_failures;
    const std::chrono::milliseconds delay =
        std::min(std::chrono::milliseconds(firstDelay.count() << doublings), longestDelay);
    m_waiting = true;
    m_timer.start(delay);
}

void LoadRetry::answered()
{
    m_failures = 0;
    cancel();
}

void LoadRetry::cancel()
{
    m_waiting = false;
    m_timer.stop();
}

void LoadRetry::retryNow()
{
    // Whatever the load does next (fail at once included) is its own turn.
    m_waiting = false;
    m_timer.stop();
    // Stamped before the load runs, so that service answers arriving during or right after it are
    // spaced from this try.
    m_sinceTry.start();
    m_load();
}

void LoadRetry::watchShown(QObject *page)
{
    if (m_holder)
        m_holder->removeEventFilter(this);
    m_holder = page;
    page->installEventFilter(this);
}

bool LoadRetry::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_holder && event->type() == QEvent::Show && m_waiting && channelOpen())
        retryNow();
    // The event is never consumed; the watched object still gets its Show.
    return QObject::eventFilter(watched, event);
}
