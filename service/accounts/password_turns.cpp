/*
 * Runs PasswordWork on a pool of at least one worker, with all scheduling state kept on the event
 * loop's thread. post() queues a lambda there that files the turn under its kind and lane, and
 * dispatch() starts the turns that mayStart() allows. Each Queue cycles through its lanes in
 * m_next. A started turn runs its work and done on a worker, then queues release() back, which
 * lowers the counters and dispatches again, so a freed worker is refilled at once.
 */
#include "accounts/password_turns.h"

#include "accounts/password_work.h"
#include "utils/clock.h"

void PasswordTurns::Queue::push(const QString &lane, Turn turn)
{
    std::deque<Turn> &turns = m_lanes[lane];
    if (turns.empty())
        m_next.push_back(lane);
    turns.push_back(std::move(turn));
}

// Needs a non-empty queue. The scan stops once a lane ranks (0.0, 0), which nothing can beat, and
// on a tie the earlier lane wins. E.g. if m_next holds A, B, C and A has one turn running, B is
// taken; if B still has turns waiting it goes to the end, leaving A, C, B.
PasswordTurns::Turn PasswordTurns::Queue::pop(const QHash<QString, int> &running, const LaneRecency *recency)
{
    const qint64 now = Clock::nowMs();
    const auto rank = [&](const QString &lane) {
        return std::pair(recency ? recency->value(lane, now) : 0.0, running.value(lane));
    };
    auto next = m_next.begin();
    auto best = rank(*next);
    for (auto it = std::next(next); it != m_next.end() && best != std::pair(0.0, 0); ++it) {
        if (const auto ranked = rank(*it); ranked < best) {
            next = it;
            best = ranked;
        }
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
            // A turn posted before stop() but delivered after it is dropped here.
            if (m_stopped)
                return;
            // The guessers' turns are one lane: in the order they came, whatever they typed.
            const Kind kind = kindOf(*turn.work);
            // Recency counts posts, not starts, so a lane's own queued turns already push it back.
            if (kind == Proven)
                m_provenRecency.add(turn.work->lane(), Clock::nowMs());
            m_waiting[kind].push(kind == Failed ? QString() : turn.work->lane(), std::move(turn));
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
        int kind = 0;
        // Kinds are tried in enum order, so a kind that may not start lets a later kind take the
        // worker.
        while (kind < Kinds && (m_waiting[kind].isEmpty() || !mayStart(Kind(kind))))
            ++kind;
        if (kind == Kinds)
            return;
        Turn turn = m_waiting[kind].pop(m_runningByLane, kind == Proven ? &m_provenRecency : nullptr);
        // An unwanted turn finishes without using a worker, and the loop goes on to the next turn.
        if (turn.unwanted())
            turn.done();
        else
            startOnWorker(std::move(turn), Kind(kind));
    }
}

PasswordTurns::Kind PasswordTurns::kindOf(const PasswordWork &work)
{
    if (work.isProven())
        return Proven;
    return work.recentFailures() > 0 ? Failed : Fresh;
}

bool PasswordTurns::mayStart(Kind kind) const
{
    // Proven sign-ins leave one worker (of two or more) to the addresses without failed sign-ins
    // lately while those wait, so that the proofs of a stranger's own accounts keep nobody out.
    // Those addresses keep one worker to themselves beside the others (of two or more), so that a
    // user's check never waits for a guesser's.
    if (kind == Proven && !m_waiting[Fresh].isEmpty() && m_workers > 1 && m_runningProven >= m_workers - 1)
        return false;
    // E.g. with 4 workers a Failed turn starts only while fewer than 3 are running; with 1 worker
    // nothing is reserved, and the kinds differ only in their order.
    const bool reserved = kind == Failed && m_workers > 1;
    return m_running < m_workers - (reserved ? 1 : 0);
}

void PasswordTurns::startOnWorker(Turn turn, Kind kind)
{
    ++m_running;
    m_runningProven += kind == Proven;
    ++m_runningByLane[turn.work->lane()];
    m_pool.start([this, kind, turn = std::move(turn)] {
        turn.work->run();
        // The lane is copied before done runs, because done may release the work's owner.
        const QString lane = turn.work->lane();
        turn.done();
        // The counters are kept on the event loop's thread, so release is queued back there.
        QMetaObject::invokeMethod(
            this, [this, lane, kind] { release(lane, kind); }, Qt::QueuedConnection);
    });
}

void PasswordTurns::release(const QString &lane, Kind kind)
{
    --m_running;
    m_runningProven -= kind == Proven;
    if (--m_runningByLane[lane] == 0)
        m_runningByLane.remove(lane);
    dispatch();
}
