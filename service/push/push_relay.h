#pragma once

#include "push/push_batch.h"
#include "store/postgres_database.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <QObject>
#include <QThread>

class StoreTransaction;

// Carries push batches between the service instances that share one PostgreSQL database.
//
// A request's batch is announced with NOTIFY inside the request's own transaction: PostgreSQL
// hands notifications to every listener only once their transaction has committed, and in commit
// order. So every instance, the writer's included, learns of each committed batch once, in the
// order the writes committed. A batch names the stored records it sends by their keys, and its
// receivers read them from the store: a small batch travels in the notification itself, a larger
// one in a row of a table, read by id and deleted after a while (dropOld). A rolled-back request
// leaves neither row nor notification.
//
// The listening connection lives on a thread of its own, so that a database that stops answering
// holds up neither the event loop nor the pushes already delivered. A listening connection that is
// lost may have missed batches: once it is found lost, and again once it listens anew, the
// instance's sockets are told to reload (reload()); the clients connect again and load their
// lists afresh. A listener that finds a row gone also reloads.
class PushRelay : public QObject
{
    Q_OBJECT

public:
    // Both are called on the relay's own thread.
    using Deliver = std::function<void(const PushBatch &batch)>;
    using Reload = std::function<void()>;

    // Opens the listening connection, creates the table and starts listening; throws
    // ServiceError when the database cannot be reached. probeInterval: how often the listening
    // connection is checked.
    PushRelay(const PostgresAddress &address, std::chrono::milliseconds probeInterval, Deliver deliver,
              Reload reload, QObject *parent = nullptr);
    ~PushRelay() override;

    // Announces batch for when transaction commits.
    static void record(StoreTransaction &transaction, const PushBatch &batch);

    // Whether the instance is listening now.
    bool isListening() const { return m_listening; }

private:
    class Listener;

    QThread m_thread;
    Listener *m_listener = nullptr;
    std::atomic<bool> m_listening{false};
};
