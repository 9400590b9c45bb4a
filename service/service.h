#pragma once

#include "accounts/password_turns.h"
#include "config.h"
#include "protocol/action_registry.h"
#include "protocol/reply.h"
#include "protocol/request_scheduler.h"
#include "rate_limiter.h"
#include "shared/instance_state.h"
#include "store/cursor_registry.h"

#include <atomic>
#include <functional>
#include <memory>
#include <QObject>
#include <QUrl>

class HttpEndpoint;
class LedgerReadCache;
class LedgerUpgrade;
class PushHub;
class PushRelay;
class RecordStore;
class WorkerStores;
struct Envelope;
struct PendingPush;
struct PushBatch;

// The reference back-end: "/run" actions and the "/ws" push hub on one port, records in a
// RecordStore under the data folder. The event loop of the thread that creates it reads and
// writes the connections; the store work of requests runs on worker threads (RequestScheduler),
// each with its own connection to the store, so that the event loop never waits for the store.
class Service : public QObject
{
    Q_OBJECT

public:
    // Opens the data folder, its store and its token secret (the database's, when config names
    // one). Throws ServiceError on failure.
    explicit Service(Config config, QObject *parent = nullptr);
    ~Service() override;

    // Starts listening; false with error set when the address or TLS files cannot be used.
    bool start(QString *error);
    // Where the service listens, e.g. http://127.0.0.1:43121 (valid after start()).
    QUrl baseUrl() const;
    // The base address for links handed to clients (--public-url, else baseUrl()).
    QUrl publicUrl() const;

    const Config &config() const { return m_config; }
    // The store as the event loop's thread reaches it (the workers have connections of their own).
    RecordStore &store() const { return *m_store; }
    const TokenService &tokens() const { return *m_state.tokens; }
    ActionRegistry &actions() { return m_actions; }
    CursorRegistry &cursors() { return m_cursors; }
    // The contents of stored files, as the event loop's thread reaches them (requests use their
    // worker's, RequestContext::blobs()).
    BlobStore &blobs() const { return *m_state.blobs; }
    PushHub &pushHub() const { return *m_pushHub; }
    // What carries pushes between instances on a shared database; none on SQLite.
    PushRelay *pushRelay() const { return m_pushRelay.get(); }
    // Brings the ledger's balance records up to date in the background.
    LedgerUpgrade &ledgerUpgrade() const { return *m_ledgerUpgrade; }
    // The balance records that pages read, kept for the next read of the same ledger state.
    LedgerReadCache &ledgerReadCache() const { return *m_ledgerReadCache; }

    using Answer = std::function<void(const QByteArray &body)>;
    // Runs one "/run" request and hands the reply body to answer, on this object's thread, once a
    // worker has done its store work (and, when the request hashes or checks a password, the
    // password pool that work). The body is the JSON envelope, or an upload form when contentType
    // says "multipart/form-data". The token is checked before the body is decoded. A request not
    // answered within Config::requestTimeout is answered "busy", and nothing of it is stored.
    // Never throws. A write that comes with writeId (its sender's "Idempotency-Key") is answered, when
    // sent again with the same id, as it was the first time, and stores nothing more.
    void run(const QByteArray &body, const QByteArray &authorization, const QHostAddress &peer,
             const QByteArray &contentType, Answer answer, const QByteArray &writeId = {});
    // Runs store work on a worker in lane (see RequestScheduler).
    void schedule(const QString &lane, RequestScheduler::Group group, RequestScheduler::Job job);

    // Open connections and the bytes of unfinished requests they hold (for the tests).
    int openConnections() const;
    qint64 bufferedRequestBytes() const;
    // Requests and other store work waiting for or running on a worker (for the tests).
    int pendingStoreWork() const;

    // A record as it may leave the service (after its collection's policy).
    QJsonObject present(const QString &collection, QJsonObject record) const;

    // Drops what has expired (cursors, tallies, the kept answers of sent writes) and maintains the
    // store, on the workers. Runs every Config::housekeepingEvery; the tests call it to have a round
    // at once.
    void housekeeping();

private:
    struct Call;
    using Step = RequestScheduler::Step;

    // Counts the caller against the rate limits, decodes the body and finds the action; throws
    // ServiceError.
    void admit(Call &call, WorkerStores &stores);
    // One run of the call on a worker: admits it, runs its handler and commits, or asks to run
    // again (after password work, or while its company's lock is held elsewhere).
    Step step(const std::shared_ptr<Call> &call, WorkerStores &stores);
    // Runs the call's handler in one transaction and commits it; local receives what it pushes,
    // for the sockets of this instance (one instance; on a shared database the relay sends it).
    Reply dispatch(Call &call, WorkerStores &stores, PushBatch &local);
    // Answers the call on the event loop, after sending what it pushes here (one instance).
    void complete(const std::shared_ptr<Call> &call, const Reply &reply, std::shared_ptr<PushBatch> local);
    void finish(const Call &call, const Reply &reply);
    // Lets the lane of a call that stepped out for its password turn go on, once.
    void resumeFromTurns(Call &call);
    // What a request pushes, its records presented as they may leave the service.
    PushBatch batchOf(const QString &domain, const QList<PendingPush> &pushes,
                      const QList<Principal> &endedSessions) const;
    // Sends a committed batch to this instance's sockets; a failure loses the push, not the write.
    void publish(const PushBatch &batch);
    void send(const PushBatch &batch);
    // Starts a round of removing the answers of sent writes kept longer than Config::sentWritesKept,
    // unless one still runs.
    void sweepSentWrites();

    Config m_config;
    InstanceState m_state;
    std::unique_ptr<RecordStore> m_store;
    ActionRegistry m_actions;
    CursorRegistry m_cursors;
    RateLimiter m_publicLimiter;
    RateLimiter m_userLimiter;
    PasswordTurns m_passwordTurns;
    PushHub *m_pushHub = nullptr;
    // Between the instances on a shared database; none on SQLite.
    std::unique_ptr<PushRelay> m_pushRelay;
    HttpEndpoint *m_endpoint = nullptr;
    std::unique_ptr<LedgerReadCache> m_ledgerReadCache;
    std::unique_ptr<LedgerUpgrade> m_ledgerUpgrade;
    std::atomic<bool> m_sweepingSentWrites{false};
    // Last: it ends first, waiting for the jobs that use everything above.
    std::unique_ptr<RequestScheduler> m_scheduler;
};
