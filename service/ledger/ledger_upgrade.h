#pragma once

#include "protocol/request_scheduler.h"

#include <memory>
#include <mutex>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class Service;
class StoreTransaction;
class WorkerStores;

// Brings the ledger's balance records (LedgerIndex) up to date outside users' requests.
//
// At start, when the stored format of those records is older than Format (or there is none: data
// of an earlier release, whose entries carry the balances stored in them and which keeps no
// records), every company with ledger entries is upgraded: each endpoint without records is built
// from its sums per day, which the database works out in slices of dates sized to take about 20 ms
// each. A company's upgrade is one job in the company's lane: its own requests wait for it, while
// each step of it holds a worker for about 50 ms, so the other companies' requests run between the
// steps. The steps run as writes (on SQLite on the one writer's connection, whose reads of a file
// that is being written were many times faster than a reader's), and each stores the endpoints
// summed whole so far. Progress goes to the
// log ("corvana.ledger.upgrade"); the format is stored once every company is done, so an upgrade cut
// short goes on at the next start.
//
// Later, a request that meets an endpoint kept by the earlier release (another instance's data, an
// upgrade still running) asks for it here, so that a build that could not finish within a request
// is still made.
class LedgerUpgrade
{
public:
    // The format of the records this service keeps.
    static constexpr int Format = 2;

    explicit LedgerUpgrade(Service &service);
    ~LedgerUpgrade();

    // Checks the stored format and, when it is older, upgrades every company in the background.
    void start();
    // Builds, in the background, the records of these endpoints of a company that still have none.
    void request(const QString &domain, const QStringList &endpoints);
    // Whether no upgrade work waits or runs (for the tests and the benchmarks).
    bool idle() const;

    // The stored format (1 when none is stored: an earlier release's data).
    static int storedFormat(StoreTransaction &transaction);
    static void storeFormat(StoreTransaction &transaction, int format);

private:
    struct Work;
    using Step = RequestScheduler::Step;

    void post(const std::shared_ptr<Work> &work);
    Step step(Work &work, WorkerStores &stores);
    void list(Work &work, StoreTransaction &transaction);
    void sum(Work &work, StoreTransaction &transaction);
    void install(Work &work, WorkerStores &stores);
    void finish(const Work &work);
    // Stores Format once the start's upgrade is done (logged, unless there was nothing to do).
    void storeFormatLater(bool logged);

    Service &m_service;
    mutable std::mutex m_mutex;
    int m_running = 0;                               // jobs posted and not finished
    int m_startupLeft = 0;                           // companies of the start's upgrade not done yet
    QHash<QString, std::shared_ptr<Work>> m_waiting; // by company, asked-for jobs not yet listing
    QSet<QString> m_whole;                           // companies the start's upgrade has not done
    QHash<QString, QSet<QString>> m_asked;           // endpoints asked for and not done, by company
};
