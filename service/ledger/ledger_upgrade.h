#pragma once

#include "protocol/request_scheduler.h"

#include <memory>
#include <mutex>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

class LedgerIndex;
class Service;
class StoreTransaction;
class WorkerStores;
struct Summed;

// Brings the ledger's balance records (LedgerIndex) up to date outside users' requests.
//
// At start, when the stored format of those records is older than Format (or there is none: data
// of an earlier release, whose entries carry the balances stored in them and which keeps no
// records), every company with ledger entries is upgraded: each endpoint without records is built
// from its sums per day, which the database works out in slices of dates. A company's upgrade is one
// job in the company's writes lane: the company's writes run between its steps and its reads beside
// them, and each step holds a worker for about 50 ms, so the other companies' requests run between
// the steps too. Every step is bounded by what
// it reads, whatever the data: the endpoints are listed a page at a time, each name found by a seek
// on an index; a slice ends where either side of the endpoint has SliceEntries more entries (found on
// the index too), so empty millennia cost one seek; and an endpoint summed into more than a step's
// worth of days has the records of its whole months written as it goes, under a stamp that no read
// counts until its total is written with it. The steps run as writes (on SQLite on the one writer's
// connection, whose reads of a file that is being written were many times faster than a reader's),
// and each stores the endpoints summed whole so far. Progress goes to the log
// ("corvana.ledger.upgrade", each step with the time it took at debug level); the format is stored
// once every company is done and none failed, so an upgrade cut short or failed goes on at the next
// start. While the database does not answer (its server restarting), the jobs wait for it and go
// on from what their steps have stored.
//
// With several instances on one PostgreSQL database each company is upgraded by one of them: the
// first to claim it (a private record beside the format) does it and renews its claim as it goes;
// the others wait until it is marked done (stepping out of the company's lane meanwhile), and take
// it over only when the claim stops being renewed (an instance that stopped); one whose claim was
// taken over so waits for the mark in turn.
//
// Later, a request that meets an endpoint kept by the earlier release (another instance's data, an
// upgrade still running) asks for it here, so that a build that could not finish within a request
// is still made.
class LedgerUpgrade
{
public:
    // The format of the records this service keeps. 3: endpoints whose records a write of an
    // earlier build stamped empty (it counted into records without a stamp, over which that build's
    // upgrade may have written months of its own) are built anew.
    static constexpr int Format = 3;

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
    enum class Claim { Ours, Waiting, Done };

    void post(const std::shared_ptr<Work> &work);
    Step step(Work &work, WorkerStores &stores);
    Claim claim(Work &work, StoreTransaction &transaction);
    // Renews the claim (or marks the company done): false when another instance has taken it over.
    bool renew(Work &work, StoreTransaction &transaction, bool done);
    void list(Work &work, StoreTransaction &transaction);
    void sum(Work &work, WorkerStores &stores);
    void install(Work &work, WorkerStores &stores);
    // Writes the records of the whole months of the endpoint being summed (current: its sums,
    // which become those of the months not written yet).
    void writePiece(const Work &work, Summed &current, LedgerIndex &index);
    // Ends a job; the last of the start's has Format stored, unless one of them failed (the next
    // start then upgrades what is left).
    void finish(const Work &work);
    // Stores Format once the start's upgrade is done (logged, unless there was nothing to do).
    void storeFormatLater(bool logged);

    Service &m_service;
    const QString m_instance; // names this instance in its claims
    mutable std::mutex m_mutex;
    int m_running = 0;                               // jobs posted and not finished
    int m_startupLeft = 0;                           // companies of the start's upgrade not done yet
    bool m_startupFailed = false;                    // one of them could not be upgraded
    QHash<QString, std::shared_ptr<Work>> m_waiting; // by company, asked-for jobs not yet listing
    QSet<QString> m_whole;                           // companies the start's upgrade has not done
    QHash<QString, QSet<QString>> m_asked;           // endpoints asked for and not done, by company
};
