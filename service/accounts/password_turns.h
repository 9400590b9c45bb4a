#pragma once

#include <functional>
#include <map>
#include <QList>
#include <QObject>
#include <QThreadPool>
#include <utility>

class PasswordWork;

// The turns of requests on the password workers, the threads that compute password hashes (the
// costliest work a request without a token can cause). Turns of addresses without failed sign-ins
// lately go first and keep one of the workers to themselves, so that such a sign-in waits for no
// guesser's hash; the others follow in the order they came (see PasswordWork::recentFailures). A
// turn whose request has been answered meanwhile is dropped.
//
// Work that needs no hash (the check of a sign-in for an unknown user, which fails) takes no
// worker, yet answers as late as a check would: it waits for its turn like any other, and then as
// long as a hash has taken lately (one of the last measured, drawn at random), on a timer. So an
// attacker can neither keep the workers busy with unknown users nor tell them from known ones by
// the time of the answer. Until a hash has been measured, such work hashes as before.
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
    // Addresses without failures first; among equals, the order of posting.
    using Order = std::pair<int, quint64>;

    void dispatch();
    // Whether a turn of that order may take a worker now.
    bool mayStart(const Order &order) const;
    // Starts a turn that takes a worker.
    void startOnWorker(Turn turn);
    // How long a turn that needs no worker waits: a hash's recent time.
    std::chrono::nanoseconds hashTime() const;
    void measured(qint64 nanoseconds);

    QThreadPool m_pool;
    int m_workers = 1;
    int m_running = 0;
    bool m_stopped = false;
    quint64 m_posted = 0;
    std::map<Order, Turn> m_waiting;
    // The times of the last hashes, in nanoseconds, oldest first.
    QList<qint64> m_hashTimes;
};
