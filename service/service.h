#pragma once

#include "config.h"
#include "protocol/action_registry.h"
#include "protocol/reply.h"
#include "rate_limiter.h"
#include "shared/instance_state.h"
#include "store/cursor_registry.h"

#include <functional>
#include <memory>
#include <QObject>
#include <QThreadPool>
#include <QUrl>

class HttpEndpoint;
class PushHub;
class PushRelay;
class RecordStore;
struct Envelope;
struct PendingPush;
struct PushBatch;

// The reference back-end: "/run" actions and the "/ws" push hub on one port, records in a
// RecordStore under the data folder. Runs in the thread that creates it.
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
    RecordStore &store() const { return *m_store; }
    const TokenService &tokens() const { return *m_state.tokens; }
    ActionRegistry &actions() { return m_actions; }
    CursorRegistry &cursors() { return m_cursors; }
    // The counts of the rate and sign-in limits, and the contents of stored files.
    TallyStore &tallies() const { return *m_state.tallies; }
    BlobStore &blobs() const { return *m_state.blobs; }
    PushHub &pushHub() const { return *m_pushHub; }
    // What carries pushes between instances on a shared database; none on SQLite.
    PushRelay *pushRelay() const { return m_pushRelay; }

    using Answer = std::function<void(const QByteArray &body)>;
    // Runs one "/run" request and hands the reply body to answer: at once, or, when the request
    // hashes or checks a password, once a worker thread has done that (the event loop serves
    // other requests meanwhile). The body is the JSON envelope, or an upload form when
    // contentType says "multipart/form-data". The token is checked before the body is decoded.
    // Never throws.
    void run(const QByteArray &body, const QByteArray &authorization, const QHostAddress &peer,
             const QByteArray &contentType, Answer answer);

    // Open connections and the bytes of unfinished requests they hold (for the tests).
    int openConnections() const;
    qint64 bufferedRequestBytes() const;

    // A record as it may leave the service (after its collection's policy).
    QJsonObject present(const QString &collection, QJsonObject record) const;

private:
    struct Call;

    // Checks the token and the body's size, decodes it and admits the caller; throws ServiceError.
    void admit(Call &call, const QByteArray &body, const QByteArray &authorization,
               const QByteArray &contentType);
    // Runs the call's handler; sends its password work to the pool and comes back after.
    void attempt(const std::shared_ptr<Call> &call);
    void finish(const Call &call, const Reply &reply);
    Reply dispatch(Call &call);
    // What a request pushes, its records presented as they may leave the service.
    PushBatch batchOf(const QString &domain, const QList<PendingPush> &pushes,
                      const QList<Principal> &endedSessions) const;
    // Sends a committed batch to this instance's sockets.
    void publish(const PushBatch &batch);

    Config m_config;
    InstanceState m_state;
    std::unique_ptr<RecordStore> m_store;
    ActionRegistry m_actions;
    CursorRegistry m_cursors;
    RateLimiter m_publicLimiter;
    RateLimiter m_userLimiter;
    QThreadPool m_passwordWorkers;
    PushHub *m_pushHub = nullptr;
    // Between the instances on a shared database; none on SQLite.
    PushRelay *m_pushRelay = nullptr;
    HttpEndpoint *m_endpoint = nullptr;
};
