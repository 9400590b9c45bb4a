#include "accounts/password_turns.h"

#include "accounts/password_work.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QTimer>

namespace {

// How many of the last hash times a wait is drawn from.
constexpr qsizetype HashTimesKept = 32;

} // namespace

void PasswordTurns::Queue::push(const QString &lane, Turn turn)
{
    std::deque<Turn> &turns = m_lanes[lane];
    if (turns.empty())
        m_next.push_back(lane);
    turns.push_back(std::move(turn));
}

PasswordTurns::Turn PasswordTurns::Queue::pop()
{
    const QString lane = m_next.front();
    m_next.pop_front();
    const auto it = m_lanes.find(lane);
    Turn turn = std::move(it->front());
    it->pop_front();
    if (it->empty())
        m_lanes.erase(it);
    else
        m_next.push_back(lane);
    return turn;
}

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
            const bool failed = turn.work->recentFailures() > 0;
            m_waiting[failed].push(turn.work->lane(), std::move(turn));
            dispatch();
        },
        Qt::QueuedConnection);
}

void PasswordTurns::stop()
{
    m_stopped = true;
    m_waiting = {};
    m_pool.waitForDone();
}

void PasswordTurns::dispatch()
{
    while (!m_stopped) {
        Queue *queue = nullptr;
        for (const bool failed : {false, true}) {
            if (!m_waiting[failed].isEmpty()) {
                queue = mayStart(failed) ? &m_waiting[failed] : nullptr;
                break;
            }
        }
        if (!queue)
            return;
        Turn turn = queue->pop();
        if (turn.unwanted())
            turn.done();
        else if (turn.work->needsHashing() || m_hashTimes.isEmpty())
            startOnWorker(std::move(turn));
        else
            holdWorker(std::move(turn));
    }
}

bool PasswordTurns::mayStart(bool failed) const
{
    // Addresses without failed sign-ins lately keep one worker to themselves (of two or more), so
    // that a user's check never waits for a guesser's.
    const bool reserved = failed && m_workers > 1;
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

void PasswordTurns::holdWorker(Turn turn)
{
    ++m_running;
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(hashTime()), Qt::PreciseTimer, this,
                       [this, turn = std::move(turn)] {
                           turn.work->settle();
                           turn.done();
                           release();
                       });
}

void PasswordTurns::release()
{
    --m_running;
    dispatch();
}

std::chrono::nanoseconds PasswordTurns::hashTime() const
{
    return std::chrono::nanoseconds(
        m_hashTimes.at(qsizetype(QRandomGenerator::global()->bounded(quint32(m_hashTimes.size())))));
}

void PasswordTurns::measured(qint64 nanoseconds)
{
    m_hashTimes.append(nanoseconds);
    if (m_hashTimes.size() > HashTimesKept)
        m_hashTimes.removeFirst();
    release();
}
