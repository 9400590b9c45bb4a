#pragma once

#include <array>
#include <deque>
#include <functional>
#include <QHash>
#include <QList>
#include <QObject>
#include <QThreadPool>

class PasswordWork;

// The turns of requests on the password workers, the threads that compute password hashes (the
// costliest work a request without a token can cause). Turns of addresses without failed sign-ins
// lately go first and keep one of the workers to themselves, so that such a sign-in waits for no
// guesser's hash (see PasswordWork::recentFailures). Among those the lanes take turns
// (PasswordWork::lane: the company a sign-in names, else the caller's company or address), those
// with the fewest on the workers first, each lane's in the order they came: so a sign-in waits for
// a few hashes of others, however many one company's users, or one stranger's addresses, have
// sent. The other addresses' turns follow in the order they came. A turn whose request has been
// answered meanwhile is dropped.
//
// Work that needs no hash (the check of a sign-in for an unknown user, which fails) computes
// nothing, yet takes its turn and a worker as a check would: it holds the worker for as long as a
// hash has taken lately (one of the last measured, drawn at random), on a timer, and is then
// settled. So an attacker cannot tell unknown users from known ones by the time of the answer,
// however many it sends at once, and their checks cost no processor time. Until a hash has been
// measured, such work hashes as before.
//
// Lives on the event loop's thread; post() may be called from any thread.
class PasswordTurns : public QObject
{
public:
    explicit PasswordTurns(int workers, QObject *parent = nullptr);
    ~PasswordTurns() override;

    // Settles the pending jobs of work in its turn (on a worker, or on the event loop after a wait)
    // and then calls done there; a turn whose work is no longer wanted when it comes (unwanted()
    // is true: its request has been answered meanwhile) calls done at once. work must stay valid
    // until done has run (done keeps its owner).
    void post(PasswordWork &work, std::function<void()> done, std::function<bool()> unwanted);
    // Waits for the work running on the workers; turns that wait, or are posted from now on, never
    // run.
    void stop();

private:
    struct Turn
    {
        PasswordWork *work = nullptr;
        std::function<void()> done;
        std::function<bool()> unwanted;
    };
    // The waiting turns of one kind: the lanes take turns, each lane's in the order of posting.
    class Queue
    {
    public:
        bool isEmpty() const { return m_next.empty(); }
        void push(const QString &lane, Turn turn);
        // The next turn of the first lane with the fewest turns running (see m_runningByLane).
        Turn pop(const QHash<QString, int> &running);

    private:
        std::deque<QString> m_next; // the lanes with waiting turns, the next one first
        QHash<QString, std::deque<Turn>> m_lanes;
    };

    void dispatch();
    // Whether a turn of an address with failures (else: without) may take a worker now.
    bool mayStart(bool failed) const;
    // Starts a turn that takes a worker.
    void startOnWorker(Turn turn);
    // Holds a worker for a hash's recent time, then settles the turn's work without hashing.
    void holdWorker(Turn turn);
    void release(const QString &lane);
    // How long a turn that needs no hash holds its worker: a hash's recent time.
    std::chrono::nanoseconds hashTime() const;
    void measured(const QString &lane, qint64 nanoseconds);

    QThreadPool m_pool;
    int m_workers = 1;
    int m_running = 0;
    QHash<QString, int> m_runningByLane; // the lanes with turns running
    bool m_stopped = false;
    // By whether the address failed lately: those without first.
    std::array<Queue, 2> m_waiting;
    // The times of the last hashes, in nanoseconds, oldest first.
    QList<qint64> m_hashTimes;
};
