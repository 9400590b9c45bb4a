#include "push/push_relay.h"

#include "protocol/service_error.h"
#include "store/record_store.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSqlDriver>
#include <QTimer>

Q_LOGGING_CATEGORY(lcPushRelay, "corvana.push.relay")

namespace {

const QString Channel = QStringLiteral("corvana_push");
// A notification's payload: the batch itself, or the id of its row.
constexpr char InlineMark = '=';
constexpr char RowMark = '#';
// PostgreSQL takes payloads shorter than 8,000 bytes.
constexpr qsizetype MaxInlineBytes = 7900;
constexpr auto DropOldEvery = std::chrono::minutes(1);

// Keys as one text[] parameter: {"a","b"}, each quoted and escaped.
QString keyArray(const QStringList &keys)
{
    QStringList quoted;
    quoted.reserve(keys.size());
    for (QString key : keys)
        quoted.append(
            u'"' + key.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\"")) + u'"');
    return u'{' + quoted.join(u',') + u'}';
}

// Batches live for minutes and are read back at once. They skip the write-ahead log (after a crash
// of the database they are gone; every listener has lost its connection then and has its clients
// reload) and are kept uncompressed (a bulk write's batch runs to megabytes).
const QList<QStringList> Schema{
    {
        QStringLiteral("CREATE TABLE push_batches(id BIGSERIAL PRIMARY KEY, body TEXT NOT NULL, "
                       "created_at TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp())"),
        QStringLiteral("CREATE INDEX push_batches_created ON push_batches(created_at)"),
    },
    {
        QStringLiteral("ALTER TABLE push_batches SET UNLOGGED"),
        QStringLiteral("ALTER TABLE push_batches ALTER COLUMN body SET STORAGE EXTERNAL"),
    },
};

} // namespace

// The listening connection and what it reads, on the relay's thread.
class PushRelay::Listener : public QObject
{
public:
    Listener(PostgresAddress address, std::chrono::milliseconds probeInterval, Deliver deliver, Reload reload,
             std::atomic<bool> &listening)
        : m_address(std::move(address)), m_deliver(std::move(deliver)), m_reload(std::move(reload)),
          m_listening(listening), m_probe(this), m_dropOld(this)
    {
        m_probe.setInterval(probeInterval);
        m_dropOld.setInterval(DropOldEvery);
    }

    // Connects and listens (on the relay's thread); a message for the user on failure.
    QString open()
    {
        try {
            m_connection = std::make_unique<PostgresConnection>(m_address, QStringLiteral("push"));
            m_connection->migrate(QStringLiteral("push"), Schema);
        } catch (const ServiceError &e) {
            return e.message();
        }
        connect(m_connection->database().driver(),
                qOverload<const QString &, QSqlDriver::NotificationSource, const QVariant &>(
                    &QSqlDriver::notification),
                this,
                [this](const QString &channel, QSqlDriver::NotificationSource, const QVariant &payload) {
                    onNotification(channel, payload);
                });
        if (!listen())
            return QStringLiteral("cannot listen for pushes");
        connect(&m_probe, &QTimer::timeout, this, &Listener::probe);
        connect(&m_dropOld, &QTimer::timeout, this, &Listener::dropOld);
        m_probe.start();
        m_dropOld.start();
        return {};
    }

private:
    void onNotification(const QString &channel, const QVariant &payload)
    {
        if (channel != Channel)
            return;
        m_announced.append(payload.toString().toUtf8());
        // Notifications come in bursts; their batches are read together.
        if (!std::exchange(m_drainQueued, true))
            QMetaObject::invokeMethod(this, &Listener::drain, Qt::QueuedConnection);
    }

    // Reads the announced batches and delivers them in the order they were announced.
    void drain()
    {
        m_drainQueued = false;
        const QList<QByteArray> announced = std::exchange(m_announced, {});
        if (announced.isEmpty() || !m_listening)
            return;
        QHash<qint64, QByteArray> rows;
        QList<std::optional<PushBatch>> batches;
        try {
            rows = readRows(announced);
            for (const QByteArray &payload : announced) {
                const QByteArray text =
                    payload.startsWith(InlineMark) ? payload.mid(1) : rows.value(payload.mid(1).toLongLong());
                std::optional<PushBatch> batch = PushBatch::decode(text);
                if (batch)
                    readRecords(*batch);
                batches.append(std::move(batch));
            }
        } catch (const ServiceError &) {
            lost();
            return;
        }
        for (const std::optional<PushBatch> &batch : std::as_const(batches)) {
            if (!batch) {
                qCWarning(lcPushRelay) << "a push batch is missing; clients reload";
                m_reload();
                continue;
            }
            try {
                m_deliver(*batch);
            } catch (const std::exception &e) {
                // As on a single instance: the write stands, this push is lost.
                qCWarning(lcPushRelay) << "a push batch could not be delivered:" << e.what();
            }
        }
    }

    // The bodies of the batches announced by the id of their row.
    QHash<qint64, QByteArray> readRows(const QList<QByteArray> &announced)
    {
        QStringList ids;
        for (const QByteArray &payload : announced) {
            if (payload.startsWith(RowMark))
                ids.append(QString::fromLatin1(payload.mid(1)));
        }
        QHash<qint64, QByteArray> bodies;
        if (ids.isEmpty())
            return bodies;
        QSqlQuery &read = m_connection->prepared(QStringLiteral(
            "SELECT id, body FROM push_batches WHERE id = ANY(string_to_array(?, ',')::bigint[])"));
        read.addBindValue(ids.join(u','));
        PostgresConnection::run(read);
        while (read.next())
            bodies.insert(read.value(0).toLongLong(), read.value(1).toString().toUtf8());
        read.finish();
        return bodies;
    }

    // Gives the records named by key their stored text; one no longer stored is left out.
    void readRecords(PushBatch &batch)
    {
        for (PushBatch::Frame &frame : batch.frames) {
            QStringList keys;
            for (const PushBatch::Record &record : std::as_const(frame.records)) {
                if (!record.key.isEmpty())
                    keys.append(record.key);
            }
            if (keys.isEmpty())
                continue;
            QSqlQuery &read = m_connection->prepared(
                QStringLiteral("SELECT key, doc FROM records WHERE domain = ? AND collection = ? AND "
                               "key = ANY(?::text[])"));
            read.addBindValue(frame.domain);
            read.addBindValue(frame.tag);
            read.addBindValue(keyArray(keys));
            PostgresConnection::run(read);
            QHash<QString, QByteArray> texts;
            while (read.next())
                texts.insert(read.value(0).toString(), read.value(1).toString().toUtf8());
            read.finish();
            for (PushBatch::Record &record : frame.records) {
                if (!record.key.isEmpty())
                    record.text = texts.value(record.key);
            }
            frame.records.removeIf([](const PushBatch::Record &record) { return record.text.isEmpty(); });
        }
        batch.frames.removeIf([](const PushBatch::Frame &frame) { return frame.records.isEmpty(); });
    }

    // Deletes the batch rows every listener has long had.
    void dropOld()
    {
        try {
            m_connection->exec(QStringLiteral(
                "DELETE FROM push_batches WHERE created_at < clock_timestamp() - interval '10 minutes'"));
        } catch (const ServiceError &) {
            // Logged; the probe finds out whether the connection is gone.
        }
    }

    // Checks the listening connection; after a loss, reconnects and listens again.
    void probe()
    {
        if (m_listening) {
            QSqlQuery check(m_connection->database());
            if (check.exec(QStringLiteral("SELECT 1")))
                return;
            lost();
        }
        if (m_connection->reopen() && listen()) {
            qCInfo(lcPushRelay) << "listening for pushes again";
            // Whoever connected meanwhile may have missed pushes too.
            m_reload();
        }
    }

    bool listen()
    {
        QSqlDriver *driver = m_connection->database().driver();
        if (driver->subscribedToNotifications().contains(Channel))
            driver->unsubscribeFromNotification(Channel);
        m_listening = driver->subscribeToNotification(Channel);
        return m_listening;
    }

    void lost()
    {
        if (!m_listening.exchange(false))
            return;
        qCWarning(lcPushRelay) << "the connection that listens for pushes was lost; clients reload";
        m_announced.clear();
        m_reload();
    }

    PostgresAddress m_address;
    Deliver m_deliver;
    Reload m_reload;
    std::atomic<bool> &m_listening;
    std::unique_ptr<PostgresConnection> m_connection;
    QTimer m_probe;
    QTimer m_dropOld;
    QList<QByteArray> m_announced;
    bool m_drainQueued = false;
};

PushRelay::PushRelay(const PostgresAddress &address, std::chrono::milliseconds probeInterval, Deliver deliver,
                     Reload reload, QObject *parent)
    : QObject(parent)
{
    m_thread.setObjectName(QStringLiteral("push relay"));
    m_listener = new Listener(address, probeInterval, std::move(deliver), std::move(reload), m_listening);
    m_listener->moveToThread(&m_thread);
    connect(&m_thread, &QThread::finished, m_listener, &QObject::deleteLater);
    m_thread.start();
    QString error;
    QMetaObject::invokeMethod(
        m_listener, [this] { return m_listener->open(); }, Qt::BlockingQueuedConnection, &error);
    if (!error.isEmpty()) {
        m_thread.quit();
        m_thread.wait();
        throw ServiceError(ErrorCode::Internal, error);
    }
}

PushRelay::~PushRelay()
{
    m_thread.quit();
    m_thread.wait();
}

void PushRelay::record(StoreTransaction &transaction, const PushBatch &batch)
{
    PostgresConnection *connection = transaction.postgres();
    if (!connection || batch.isEmpty())
        return;
    const QByteArray text = batch.encode();
    if (text.size() < MaxInlineBytes) {
        QSqlQuery &notify = connection->prepared(QStringLiteral("SELECT pg_notify('%1', ?)").arg(Channel));
        notify.addBindValue(QString::fromUtf8(InlineMark + text));
        PostgresConnection::run(notify);
        notify.finish();
        return;
    }
    static const QByteArray insert =
        QStringLiteral("WITH b AS (INSERT INTO push_batches(body) VALUES($1) "
                       "RETURNING id) SELECT pg_notify('%1', '%2' || id::text) FROM b")
            .arg(Channel, QString(QLatin1Char(RowMark)))
            .toUtf8();
    connection->execParams(insert, {text});
}
