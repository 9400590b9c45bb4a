#pragma once

#include "push/push_batch.h"
#include "store/postgres_database.h"

#include <chrono>
#include <functional>
#include <memory>
#include <QList>
#include <QObject>
#include <QTimer>

class StoreTransaction;

// Carries push batches between the service instances that share one PostgreSQL database.
//
// A request's batch is written into a table inside the request's own transaction, and its row's
// id is announced with NOTIFY: PostgreSQL hands notifications to every listener only once their
// transaction has committed, and in commit order. So every instance, the writer's included,
// learns of each committed batch once, in the order the writes committed, and reads it by id on
// its listening connection. A rolled-back request leaves neither row nor notification.
//
// A listening connection that is lost may have missed batches: once it is found lost, and again
// once it listens anew, the instance's sockets are told to reload (reload()); the clients
// connect again and load their lists afresh. Rows are kept for a while (dropOld()) so that a
// listener a little behind still finds them; a listener that finds a row gone also reloads.
class PushRelay : public QObject
{
    Q_OBJECT

public:
    using Deliver = std::function<void(const PushBatch &batch)>;
    using Reload = std::function<void()>;

    // Opens the listening connection, creates the table and starts listening; throws
    // ServiceError when the database cannot be reached. probeInterval: how often the listening
    // connection is checked.
    PushRelay(const PostgresAddress &address, std::chrono::milliseconds probeInterval, Deliver deliver,
              Reload reload, QObject *parent = nullptr);
    ~PushRelay() override;

    // Writes batch into transaction and announces it for when the transaction commits.
    static void record(StoreTransaction &transaction, const PushBatch &batch);

    // Deletes the batches every listener has long had.
    void dropOld();

    // Whether the instance is listening now.
    bool isListening() const { return m_listening; }

private:
    void onNotification(const QString &channel, const QVariant &payload);
    // Reads the announced batches and delivers them in the order they were announced.
    void drain();
    // Checks the listening connection; after a loss, reconnects and listens again.
    void probe();
    bool listen();
    void lost();

    std::unique_ptr<PostgresConnection> m_connection;
    Deliver m_deliver;
    Reload m_reload;
    QTimer m_probe;
    QList<qint64> m_announced;
    bool m_drainQueued = false;
    bool m_listening = false;
};
