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

PasswordTurns::Turn PasswordTurns::Queue::pop(const QHash<QString, int> &running)
{
    auto next = m_next.begin();
    for (auto it = m_next.begin(); it != m_next.end() && running.value(*next) > 0; ++it) {
        if (running.value(*it) < running.value(*next))
            next = it;
    }
    const QString lane = *next;
    m_next.erase(next);
    const auto turns = m_lanes.find(lane);
    Turn turn = std::move(turns->front());
    turns->pop_front();
    if (turns->empty())
        m_lanes.erase(turns);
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
            // The others' turns are one lane: in the order they came, whatever they typed.
            const bool failed = turn.work->recentFailures() > 0;
            m_waiting[failed].push(failed ? QString() : turn.work->lane(), std::move(turn));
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
        Turn turn = queue->pop(m_runningByLane);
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
    ++m_runningByLane[turn.work->lane()];
    m_pool.start([this, turn = std::move(turn)] {
        QElapsedTimer timer;
        timer.start();
        turn.work->run();
        const qint64 took = timer.nsecsElapsed();
        const QString lane = turn.work->lane();
        turn.done();
        QMetaObject::invokeMethod(
            this, [this, lane, took] { measured(lane, took); }, Qt::QueuedConnection);
    });
}

void PasswordTurns::holdWorker(Turn turn)
{
    ++m_running;
    ++m_runningByLane[turn.work->lane()];
    QTimer::singleShot(std::chrono::ceil<std::chrono::milliseconds>(hashTime()), Qt::PreciseTimer, this,
                       [this, turn = std::move(turn)] {
                           const QString lane = turn.work->lane();
                           turn.work->settle();
                           turn.done();
                           release(lane);
                       });
}

void PasswordTurns::release(const QString &lane)
{
    --m_running;
    if (--m_runningByLane[lane] == 0)
        m_runningByLane.remove(lane);
    dispatch();
}

std::chrono::nanoseconds PasswordTurns::hashTime() const
{
    return std::chrono::nanoseconds(
        m_hashTimes.at(qsizetype(QRandomGenerator::global()->bounded(quint32(m_hashTimes.size())))));
}

void PasswordTurns::measured(const QString &lane, qint64 nanoseconds)
{
    m_hashTimes.append(nanoseconds);
    if (m_hashTimes.size() > HashTimesKept)
        m_hashTimes.removeFirst();
    release(lane);
}
