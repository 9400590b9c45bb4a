/*
 * Runs jobs on a fixed pool of threads, keeping the jobs of one lane in order. Only one job per
 * lane is in flight, since a busy lane is never made ready again until its job settles. Ready
 * lanes wait in one queue per group, and idle workers of that group wait to be called. A job
 * returns a Step: finished, run again, set aside for a while, or held until resume(). All lane,
 * ready and idle state is guarded by m_mutex.
 */
#include "protocol/request_scheduler.h"

#include "worker_stores.h"

#include <QLoggingCategory>
#include <QTimer>

namespace {

Q_LOGGING_CATEGORY(lcScheduler, "corvana.service.scheduler")

} // namespace

RequestScheduler::RequestScheduler(int workers, bool separateWriter, OpenStores open, QObject *parent)
    : QObject(parent), m_separateWriter(separateWriter), m_open(std::move(open))
{
    // With 4 workers and a separate writer, 5 threads start: indices 0 to 3 serve reads and index
    // 4 serves writes. Without a separate writer, every group maps to index 0.
    const int count = std::max(1, workers) + (m_separateWriter ? 1 : 0);
    for (int i = 0; i < count; ++i)
        m_workers.emplace_back(); // a deque: a worker never moves
    for (int i = 0; i < count; ++i) {
        const Group group = m_separateWriter && i == count - 1 ? Group::Write : Group::Read;
        m_threads.emplace_back([this, i, group] { work(i, group); });
    }
}

RequestScheduler::~RequestScheduler()
{
    stop();
}

// A running job still finishes; its worker sees m_stopping when it next takes the lock.
void RequestScheduler::stop()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    for (Worker &worker : m_workers)
        worker.wake.notify_one();
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void RequestScheduler::post(const QString &lane, Group group, Job job)
{
    const std::lock_guard lock(m_mutex);
    Lane &line = m_lanes[lane];
    line.jobs.enqueue({std::move(job), group});
    // A busy lane is already queued or running, so the new job waits until the ones ahead of it
    // settle.
    if (!line.busy)
        makeReady(lane);
}

// Used for a lane held by an Away step: its head job, still in place with the lane busy, is
// readied again under the given group.
void RequestScheduler::resume(const QString &lane, Group group)
{
    const std::lock_guard lock(m_mutex);
    const auto it = m_lanes.find(lane);
    if (it == m_lanes.end() || it->jobs.isEmpty())
        return;
    it->jobs.head().group = group;
    makeReady(lane);
}

int RequestScheduler::pendingJobs() const
{
    const std::lock_guard lock(m_mutex);
    int jobs = 0;
    for (const Lane &lane : m_lanes)
        jobs += int(lane.jobs.size());
    return jobs;
}

int RequestScheduler::groupIndex(Group group) const
{
    return m_separateWriter && group == Group::Write ? 1 : 0;
}

void RequestScheduler::makeReady(const QString &lane)
{
    Lane &line = m_lanes[lane];
    line.busy = true;
    // The group of the lane's head job picks which queue and which workers serve it.
    const int index = groupIndex(line.jobs.head().group);
    m_ready[index].push_back(lane);
    if (m_idle[index].empty())
        return; // a busy worker takes it when it is done
    Worker &worker = m_workers[m_idle[index].back()];
    m_idle[index].pop_back();
    // Setting called lets the woken worker's wait predicate pass, so a spurious wakeup does not
    // take the lane.
    worker.called = true;
    worker.wake.notify_one();
}

void RequestScheduler::work(int worker, Group group)
{
    // Each thread opens its own stores once, on its own thread, before taking any job.
    const std::unique_ptr<WorkerStores> stores = m_open(group);
    const int index = groupIndex(group);
    Worker &self = m_workers[worker];
    std::unique_lock lock(m_mutex);
    for (;;) {
        if (m_stopping)
            return;
        if (m_ready[index].empty()) {
            self.called = false;
            m_idle[index].push_back(worker);
            self.wake.wait(lock, [&] { return m_stopping || self.called; });
            continue;
        }
        const QString lane = m_ready[index].front();
        m_ready[index].pop_front();
        // The job is copied and stays at the lane's head, so the lock can be dropped while it
        // runs.
        const Job job = m_lanes[lane].jobs.head().job;
        lock.unlock();
        Step step;
        try {
            step = job(*stores);
        } catch (const std::exception &e) {
            // Jobs answer their own failures; one that throws anyway is dropped, not the worker.
            qCWarning(lcScheduler) << "a job failed:" << e.what();
        }
        lock.lock();
        settle(lane, step);
    }
}

void RequestScheduler::settle(const QString &lane, const Step &step)
{
    Lane &line = m_lanes[lane];
    switch (step.kind) {
    case Step::Kind::Done:
        line.jobs.dequeue();
        line.busy = false;
        if (line.jobs.isEmpty())
            m_lanes.remove(lane);
        else
            makeReady(lane);
        return;
    case Step::Kind::Again:
        // A zero delay moves the job to the back of its lane, so jobs posted meanwhile run before
        // its next step.
        if (step.delay.count() <= 0) {
            // Behind the jobs that came meanwhile: a long job in steps does not keep them waiting.
            Entry entry = line.jobs.dequeue();
            entry.group = step.group;
            line.jobs.enqueue(std::move(entry));
            makeReady(lane);
            return;
        }
        // With a delay, the job stays at the head and the lane stays busy, so the lane is held
        // until the timer readies it.
        line.jobs.head().group = step.group;
        after(step.delay, [this, lane] {
            const std::lock_guard lock(m_mutex);
            makeReady(lane);
        });
        return;
    case Step::Kind::Aside: {
        // The job leaves the lane, freeing it for the jobs behind it, and rejoins the tail after
        // the delay unless the scheduler is stopping by then.
        Entry entry = line.jobs.dequeue();
        entry.group = step.group;
        line.busy = false;
        if (line.jobs.isEmpty())
            m_lanes.remove(lane);
        else
            makeReady(lane);
        after(step.delay, [this, lane, entry = std::move(entry)]() mutable {
            const std::lock_guard lock(m_mutex);
            if (m_stopping)
                return;
            Lane &back = m_lanes[lane];
            back.jobs.enqueue(std::move(entry));
            if (!back.busy)
                makeReady(lane);
        });
        return;
    }
    // The lane stays busy with the job at its head until resume() is called.
    case Step::Kind::Away:
        return;
    }
}

void RequestScheduler::after(std::chrono::milliseconds delay, std::function<void()> fn)
{
    // Timers run on the event loop, where this object lives.
    QMetaObject::invokeMethod(
        this, [this, delay, fn = std::move(fn)] { QTimer::singleShot(delay, this, fn); },
        Qt::QueuedConnection);
}
