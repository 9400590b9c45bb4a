#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <QHash>
#include <QObject>
#include <QQueue>
#include <QString>
#include <thread>
#include <vector>

class WorkerStores;

// Runs the store work of requests on worker threads beside the event loop, which only reads and
// writes connections and never waits for the store.
//
// Work comes in lanes: a lane runs one job at a time, in the order its jobs came, and the lanes
// with work waiting take turns on the workers. So the jobs of one lane hold at most one worker,
// while the other lanes' jobs run beside them. A job that runs in steps (Step::again without a
// delay) lets the jobs that came meanwhile run between its steps; one that steps aside
// (Step::aside) lets them run while it waits.
//
// A job runs in one of two groups: Read, or Write for a job that may write. With a separate writer
// (SQLite, where one connection writes at a time) Write jobs run on one worker of their own and
// Read jobs on the others; without one (PostgreSQL) every worker runs both.
//
// Each worker opens its own stores (see WorkerStores) and keeps them until the scheduler ends. The
// worker that went idle last takes the next job, so a light load keeps to one warm connection
// instead of opening one per worker.
class RequestScheduler : public QObject
{
    Q_OBJECT

public:
    enum class Group { Read, Write };

    // What a job asks for once it has run.
    struct Step
    {
        enum class Kind { Done, Again, Aside, Away };
        Kind kind = Kind::Done;
        Group group = Group::Read;
        std::chrono::milliseconds delay{0};

        // The job is finished: the lane goes on with its next one.
        static Step done() { return {}; }
        // The job runs again, in group. Without a delay it goes behind the jobs waiting in its
        // lane; with one it runs after delay, and the lane waits for it.
        static Step again(Group group, std::chrono::milliseconds delay = {})
        {
            return {Kind::Again, group, delay};
        }
        // The job steps out of its lane for delay, which goes on with its other jobs meanwhile, and
        // then runs again, in group, behind the jobs waiting in the lane by then. For a job that
        // waits for something outside its lane (another instance's work), so that the lane's
        // requests are not held up by it.
        static Step aside(Group group, std::chrono::milliseconds delay)
        {
            return {Kind::Aside, group, delay};
        }
        // The job goes on elsewhere (another thread pool) and calls resume() to run again; the lane
        // waits for it.
        static Step away() { return {Kind::Away, Group::Read, {}}; }
    };

    using Job = std::function<Step(WorkerStores &stores)>;
    // Makes the stores of a worker of group (called on the worker's thread, before its first job).
    using OpenStores = std::function<std::unique_ptr<WorkerStores>(Group group)>;

    // workers: how many run Read jobs (and Write jobs too, unless separateWriter).
    RequestScheduler(int workers, bool separateWriter, OpenStores open, QObject *parent = nullptr);
    // Stops, as stop() does.
    ~RequestScheduler() override;

    // Waits for the running jobs and ends the workers; the waiting jobs are dropped, and jobs
    // posted or resumed from now on never run.
    void stop();

    // Adds job to the end of lane. Any thread.
    void post(const QString &lane, Group group, Job job);
    // Runs the job at the front of lane again, in group, after it stepped away. Any thread.
    void resume(const QString &lane, Group group);

    // Jobs waiting or running (for the tests).
    int pendingJobs() const;

private:
    struct Entry
    {
        Job job;
        Group group;
    };

    struct Lane
    {
        QQueue<Entry> jobs;
        bool busy = false; // its front job runs, waits to run again or is away
    };

    struct Worker
    {
        std::condition_variable wake;
        bool called = false; // taken off the idle stack for a ready lane
    };

    int groupIndex(Group group) const;
    // Puts lane in line for its front job's group; with m_mutex held.
    void makeReady(const QString &lane);
    void work(int worker, Group group);
    void settle(const QString &lane, const Step &step);
    // Runs fn on the event loop after delay (timers live there).
    void after(std::chrono::milliseconds delay, std::function<void()> fn);

    const bool m_separateWriter;
    OpenStores m_open;
    mutable std::mutex m_mutex;
    std::deque<QString> m_ready[2];
    // Per group, the idle workers, the last to go idle at the back.
    std::vector<int> m_idle[2];
    std::deque<Worker> m_workers;
    QHash<QString, Lane> m_lanes;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};
