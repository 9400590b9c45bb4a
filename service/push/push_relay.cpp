#include "push/push_relay.h"

#include "protocol/service_error.h"
#include "store/record_store.h"

#include <QHash>
#include <QLoggingCategory>
#include <QSqlDriver>

Q_LOGGING_CATEGORY(lcPushRelay, "corvana.push.relay")

namespace {

const QString Channel = QStringLiteral("corvana_push");

const QList<QStringList> Schema{{
    QStringLiteral("CREATE TABLE push_batches(id BIGSERIAL PRIMARY KEY, body TEXT NOT NULL, "
                   "created_at TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp())"),
    QStringLiteral("CREATE INDEX push_batches_created ON push_batches(created_at)"),
}};

} // namespace

PushRelay::PushRelay(const PostgresAddress &address, std::chrono::milliseconds probeInterval, Deliver deliver,
                     Reload reload, QObject *parent)
    : QObject(parent), m_connection(std::make_unique<PostgresConnection>(address, QStringLiteral("push"))),
      m_deliver(std::move(deliver)), m_reload(std::move(reload))
{
    m_connection->migrate(QStringLiteral("push"), Schema);
    connect(m_connection->database().driver(),
            qOverload<const QString &, QSqlDriver::NotificationSource, const QVariant &>(
                &QSqlDriver::notification),
            this, [this](const QString &channel, QSqlDriver::NotificationSource, const QVariant &payload) {
                onNotification(channel, payload);
            });
    if (!listen())
        PostgresConnection::fail(QStringLiteral("cannot listen for pushes"), {});
    connect(&m_probe, &QTimer::timeout, this, &PushRelay::probe);
    m_probe.start(probeInterval);
}

PushRelay::~PushRelay() = default;

void PushRelay::record(StoreTransaction &transaction, const PushBatch &batch)
{
    PostgresConnection *connection = transaction.postgres();
    if (!connection || batch.isEmpty())
        return;
    QSqlQuery &insert = connection->prepared(
        QStringLiteral("WITH b AS (INSERT INTO push_batches(body) VALUES(?) RETURNING id) "
                       "SELECT pg_notify('%1', id::text) FROM b")
            .arg(Channel));
    insert.addBindValue(QString::fromUtf8(batch.encode()));
    PostgresConnection::run(insert);
    insert.finish();
}

void PushRelay::dropOld()
{
    try {
        m_connection->exec(QStringLiteral(
            "DELETE FROM push_batches WHERE created_at < clock_timestamp() - interval '10 minutes'"));
    } catch (const ServiceError &) {
        // Logged; the probe finds out whether the connection is gone.
    }
}

void PushRelay::onNotification(const QString &channel, const QVariant &payload)
{
    bool ok = false;
    const qint64 id = payload.toString().toLongLong(&ok);
    if (channel != Channel || !ok)
        return;
    m_announced.append(id);
    // Notifications come in bursts; their batches are read together.
    if (!std::exchange(m_drainQueued, true))
        QMetaObject::invokeMethod(this, &PushRelay::drain, Qt::QueuedConnection);
}

void PushRelay::drain()
{
    m_drainQueued = false;
    const QList<qint64> ids = std::exchange(m_announced, {});
    if (ids.isEmpty() || !m_listening)
        return;
    QStringList list;
    for (const qint64 id : ids)
        list.append(QString::number(id));
    QHash<qint64, QByteArray> bodies;
    try {
        QSqlQuery &read = m_connection->prepared(QStringLiteral(
            "SELECT id, body FROM push_batches WHERE id = ANY(string_to_array(?, ',')::bigint[])"));
        read.addBindValue(list.join(u','));
        PostgresConnection::run(read);
        while (read.next())
            bodies.insert(read.value(0).toLongLong(), read.value(1).toString().toUtf8());
        read.finish();
    } catch (const ServiceError &) {
        lost();
        return;
    }
    for (const qint64 id : ids) {
        const auto body = bodies.constFind(id);
        const std::optional<PushBatch> batch =
            body == bodies.constEnd() ? std::nullopt : PushBatch::decode(*body);
        if (!batch) {
            qCWarning(lcPushRelay) << "push batch" << id << "is missing; clients reload";
            m_reload();
            continue;
        }
        try {
            m_deliver(*batch);
        } catch (const std::exception &e) {
            // As on a single instance: the write stands, this push is lost.
            qCWarning(lcPushRelay) << "push batch" << id << "could not be delivered:" << e.what();
        }
    }
}

void PushRelay::probe()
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

bool PushRelay::listen()
{
    QSqlDriver *driver = m_connection->database().driver();
    if (driver->subscribedToNotifications().contains(Channel))
        driver->unsubscribeFromNotification(Channel);
    m_listening = driver->subscribeToNotification(Channel);
    return m_listening;
}

void PushRelay::lost()
{
    if (!std::exchange(m_listening, false))
        return;
    qCWarning(lcPushRelay) << "the connection that listens for pushes was lost; clients reload";
    m_announced.clear();
    m_reload();
}
