#pragma once

#include "accounts/lane_recency.h"

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <QHash>
#include <QObject>
#include <QThreadPool>

class PasswordWork;

// The turns of requests on the password workers, the threads that compute password hashes (the
// costliest work a request without a token can cause). Sign-ins that carry a device's proof of an
// earlier sign-in of their account, and signed-in requests (PasswordWork::isProven; only a right
// password hands out either) go before all others, on all workers but one while addresses without failures wait (so that the
// proofs of a stranger's own accounts keep nobody else out). Among them the lane that has sent the
// fewest proven sign-ins lately goes first (a count that halves every ProvenHalfLife): a lane signing
// in again and again, right or wrong, gives way to one that signs in seldom, so a user returning to
// a program they signed in from waits for a hash or two, whatever strangers send from however many
// addresses with whatever names or with the proofs of however many companies of their own. Then the
// turns of addresses without failed sign-ins lately, which keep one of the workers to themselves
// beside guessers, so that such a sign-in waits for no guesser's hash (see
// PasswordWork::recentFailures). Among those the lanes take turns
// (PasswordWork::lane: the company a sign-in names, else the caller's company or address), those
// with the fewest on the workers first, each lane's in the order they came: so a sign-in waits for
// a few hashes of others, however many one company's users, or one stranger's addresses, have
// sent. The other addresses' turns follow in the order they came. A turn whose request has been
// answered meanwhile is dropped. An unknown user's check computes a check as a known one's does
// (see PasswordHasher::verify): it takes its turn and its worker as long, whatever runs beside it.
//
// Lives on the event loop's thread; post() may be called from any thread.
class PasswordTurns : public QObject
{
public:
    // How long a lane's count of proven sign-ins takes to halve.
    static constexpr std::chrono::minutes ProvenHalfLife{60};

    explicit PasswordTurns(int workers, QObject *parent = nullptr);
    ~PasswordTurns() override;

    // Computes the pending jobs of work in its turn on a worker and then calls done there; a turn
    // whose work is no longer wanted when it comes (unwanted() is true: its request has been
    // answered meanwhile) calls done at once. work must stay valid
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
        // The next turn of the first lane with the fewest turns running (see m_runningByLane); with
        // recency, of the first with the least recency, then the fewest running.
        Turn pop(const QHash<QString, int> &running, const LaneRecency *recency);

    private:
        std::deque<QString> m_next; // the lanes with waiting turns, the next one first
        QHash<QString, std::deque<Turn>> m_lanes;
    };

    void dispatch();
    // The kinds of turns, in the order they go.
    enum Kind { Proven, Fresh, Failed, Kinds };
    static Kind kindOf(const PasswordWork &work);
    // Whether a turn of kind may take a worker now.
    bool mayStart(Kind kind) const;
    void startOnWorker(Turn turn, Kind kind);
    void release(const QString &lane, Kind kind);

    QThreadPool m_pool;
    int m_workers = 1;
    int m_running = 0;
    int m_runningProven = 0;
    QHash<QString, int> m_runningByLane;         // the lanes with turns running
    LaneRecency m_provenRecency{ProvenHalfLife}; // the proven turns posted, by lane
    bool m_stopped = false;
    // By Kind.
    std::array<Queue, Kinds> m_waiting;
};
