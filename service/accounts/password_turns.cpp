#include "accounts/password_turns.h"

#include "accounts/password_work.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// How many of the last hash times a wait is drawn from.
constexpr qsizetype HashTimesKept = 32;

} // namespace

PasswordTurns::PasswordTurns(int workers, QObject *parent) : QObject(parent), m_workers(std::max(1, workers))
{
    m_pool.setMaxThreadCount(m_workers);
}

PasswordTurns::~PasswordTurns()
{
    stop();
}

void PasswordTurns::post(PasswordWork &work, std::function<void()> done, std::function<bool()> unwanted)
{
    QMetaObject::invokeMethod(
        this,
        [this, turn = Turn{&work, std::move(done), std::move(unwanted)}]() mutable {
            if (m_stopped)
                return;
            m_waiting.emplace(Order{turn.work->recentFailures() > 0, m_posted++}, std::move(turn));
            dispatch();
        },
        Qt::QueuedConnection);
}

void PasswordTurns::stop()
{
    m_stopped = true;
    m_waiting.clear();
    m_pool.waitForDone();
}

void PasswordTurns::dispatch()
{
    // A turn that needs no worker still waits for a free one, as a check would, but leaves it free.
    while (!m_stopped && !m_waiting.empty() && mayStart(m_waiting.begin()->first)) {
        Turn turn = std::move(m_waiting.begin()->second);
        m_waiting.erase(m_waiting.begin());
        if (turn.unwanted()) {
            turn.done();
            continue;
        }
        if (turn.work->needsHashing() || m_hashTimes.isEmpty()) {
            startOnWorker(std::move(turn));
            continue;
        }
        QTimer::singleShot(std::chrono::duration_cast<std::chrono::milliseconds>(hashTime()),
                           Qt::PreciseTimer, this, [turn = std::move(turn)] {
                               turn.work->settle();
                               turn.done();
                           });
    }
}

bool PasswordTurns::mayStart(const Order &order) const
{
    // Addresses without failed sign-ins lately keep one worker to themselves (of two or more), so
    // that a user's check never waits for a guesser's.
    const bool reserved = order.first > 0 && m_workers > 1;
    return m_running < m_workers - (reserved ? 1 : 0);
}

void PasswordTurns::startOnWorker(Turn turn)
{
    ++m_running;
    m_pool.start([this, turn = std::move(turn)] {
        QElapsedTimer timer;
        timer.start();
        turn.work->run();
        const qint64 took = timer.nsecsElapsed();
        turn.done();
        QMetaObject::invokeMethod(
            this, [this, took] { measured(took); }, Qt::QueuedConnection);
    });
}

std::chrono::nanoseconds PasswordTurns::hashTime() const
{
    return std::chrono::nanoseconds(
        m_hashTimes.at(qsizetype(QRandomGenerator::global()->bounded(quint32(m_hashTimes.size())))));
}

void PasswordTurns::measured(qint64 nanoseconds)
{
    --m_running;
    m_hashTimes.append(nanoseconds);
    if (m_hashTimes.size() > HashTimesKept)
        m_hashTimes.removeFirst();
    dispatch();
}
