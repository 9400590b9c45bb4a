#include "server/push_channel.h"

#include "server/collection_service.h"
#include "server/push_dispatch.h"
#include "server/server.h"
#include "server/service_probe.h"

#include "utils/global_state.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

#include <algorithm>

namespace {

// Socket failures of an attempt that did not reach the service.
bool serviceOutOfReach(QAbstractSocket::SocketError error)
{
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError:
    case QAbstractSocket::HostNotFoundError:
    case QAbstractSocket::SocketTimeoutError:
    case QAbstractSocket::NetworkError:
        return true;
    default:
        return false;
    }
}

// Runs `release` once: when told to, or at the latest when the last copy of its owner goes.
struct HoldRelease
{
    std::function<void()> release;

    ~HoldRelease() { run(); }
    void run()
    {
        if (auto once = std::exchange(release, {}))
            once();
    }
};

} // namespace

PushChannel::PushChannel(QObject *parent) : QObject(parent), m_probe(new ServiceProbe(this))
{
    m_pingTimer.setInterval(kPingInterval);
    connect(&m_pingTimer, &QTimer::timeout, this, &PushChannel::ping);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &PushChannel::openSocket);
    m_probeTimer.setInterval(kProbeInterval);
    connect(&m_probeTimer, &QTimer::timeout, m_probe, &ServiceProbe::ask);
    connect(m_probe, &ServiceProbe::answered, this, &PushChannel::serviceAnswered);
    // Only a probe that runs reports (stopping it drops its question).
    connect(m_probe, &ServiceProbe::unanswered, this, [this] { m_serviceAway = true; });
    m_handshakeTimer.setSingleShot(true);
    m_handshakeTimer.setInterval(kHandshakeTimeout);
    connect(&m_handshakeTimer, &QTimer::timeout, this, [this] {
        if (!m_socket)
            return;
        qWarning().noquote() << "data soketi yanıt vermedi; deneme bırakılıyor.";
        onEnded(m_socket);
    });
}

PushChannel::~PushChannel()
{
    stop();
}

void PushChannel::start()
{
    m_reconnectTimer.stop();
    watchService(ServiceWatch::none);
    dropHeldFrames();
    m_reloadContext.reset();
    m_nextReconnectDelay = m_firstReconnectDelay;
    m_reloadAfterConnect = false;
    m_state.set(State::connecting);
    openSocket();
}

void PushChannel::stop()
{
    m_reconnectTimer.stop();
    watchService(ServiceWatch::none);
    dropHeldFrames();
    m_reloadContext.reset();
    m_reloadAfterConnect = false;
    closeSocket();
    m_state.set(State::closed);
}

void PushChannel::setTimings(std::chrono::milliseconds pingInterval,
                             std::chrono::milliseconds firstReconnectDelay,
                             std::chrono::milliseconds longestReconnectDelay)
{
    m_pingTimer.setInterval(pingInterval);
    m_firstReconnectDelay = firstReconnectDelay;
    m_longestReconnectDelay = std::max(firstReconnectDelay, longestReconnectDelay);
    m_nextReconnectDelay = m_firstReconnectDelay;
    // An attempt already waiting takes the new delay.
    if (m_reconnectTimer.isActive())
        m_reconnectTimer.start(m_nextReconnectDelay);
}

void PushChannel::setProbeInterval(std::chrono::milliseconds interval)
{
    m_probeTimer.setInterval(interval);
}

void PushChannel::serviceAnswered()
{
    Q_EMIT serviceReplied();
    if (m_state.value() != State::reconnecting)
        return;
    if (!m_serviceAway) {
        // The failed attempt reached the service after all: it waits out its delay.
        watchService(ServiceWatch::none);
        return;
    }
    // The attempt under way, if any, began while the service was away, and a gateway may hold its
    // upgrade for good: a new one goes straight to the service.
    qDebug().noquote() << "Sunucu yanıt veriyor; data soketi hemen yeniden açılıyor.";
    m_reconnectTimer.stop();
    watchService(ServiceWatch::none);
    openSocket();
}

void PushChannel::watchService(ServiceWatch watch)
{
    m_serviceAway = watch == ServiceWatch::away;
    if (watch == ServiceWatch::none) {
        m_probeTimer.stop();
        m_probe->cancel();
        return;
    }
    if (!m_probeTimer.isActive())
        m_probeTimer.start();
    if (watch == ServiceWatch::unsure)
        m_probe->ask();
}

QFuture<void> PushChannel::loadLists(QObject *context, CollectionService::ErrorCallback onError,
                                     CollectionService::SuccessCallback onSuccess)
{
    ++m_loadHolds;
    auto hold = std::make_shared<HoldRelease>();
    hold->release = [channel = QPointer<PushChannel>(this), generation = m_holdGeneration] {
        if (channel)
            channel->endLoadHold(generation);
    };
    return CollectionService().fetchAllLists(
        context,
        [hold, onError = std::move(onError)](const QStringList &failures) {
            // The lists keep their content; the frames then go to them as they stand (unless the
            // error handler has stopped the channel, which drops them).
            if (onError)
                onError(failures);
            hold->run();
        },
        [hold, onSuccess = std::move(onSuccess)] {
            hold->run();
            if (onSuccess)
                onSuccess();
        });
}

// The frames held so far belong to a channel that is being replaced or stopped; the loads running
// for it release nothing when they end.
void PushChannel::dropHeldFrames()
{
    ++m_holdGeneration;
    m_loadHolds = 0;
    m_heldFrames.clear();
}

void PushChannel::endLoadHold(int generation)
{
    if (generation != m_holdGeneration || m_loadHolds == 0)
        return;
    if (--m_loadHolds == 0 && !m_holding)
        releaseHeldFrames();
}

void PushChannel::holdFrames(bool hold)
{
    m_holding = hold;
    if (!holding())
        releaseHeldFrames();
}

void PushChannel::releaseHeldFrames()
{
    const QStringList frames = std::exchange(m_heldFrames, {});
    for (const QString &frame : frames)
        PushDispatch::handleFrame(frame);
}

void PushChannel::openSocket()
{
    closeSocket();
    auto *socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    m_socket = socket;
    connect(socket, &QWebSocket::connected, this, [this, socket] { onConnected(socket); });
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &text) { onFrame(socket, text); });
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this,
            [this, socket](QAbstractSocket::SocketError error) { onSocketError(socket, error); });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onEnded(socket); });
    m_handshakeTimer.start();
    socket->open(Server::serviceAddress().socketUrl());
}

void PushChannel::onSocketError(QWebSocket *socket, QAbstractSocket::SocketError error)
{
    if (socket != m_socket)
        return;
    qWarning().noquote() << "data bağlantı hatası:" << socket->errorString();
    // A connection that fails before it opens ends here without a "disconnected"; so does an upgrade
    // answered with an error status (a gateway's 502 or 503), whose socket would wait on for good.
    if (socket->state() == QAbstractSocket::UnconnectedState ||
        (error == QAbstractSocket::ConnectionRefusedError && m_handshakeTimer.isActive()))
        onEnded(socket);
}

// Drops the current socket so that nothing it still emits reaches this channel.
void PushChannel::closeSocket()
{
    m_pingTimer.stop();
    m_handshakeTimer.stop();
    if (!m_socket)
        return;
    QWebSocket *socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
}

void PushChannel::onConnected(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    m_handshakeTimer.stop();
    // ["jwt", "<token>"], with one blank after the comma; the token written as a JSON text.
    const QByteArray token = QJsonDocument(QJsonArray{sessionToken()}).toJson(QJsonDocument::Compact);
    socket->sendTextMessage(QStringLiteral("[\"jwt\", ") + QString::fromUtf8(token.mid(1)));
    socket->sendTextMessage(QStringLiteral("channel_list"));
    m_pingTimer.start();
    qDebug().noquote() << "data soket bağlantısı açıldı.";
}

void PushChannel::onFrame(QWebSocket *socket, const QString &text)
{
    if (socket != m_socket)
        return;
    // The first frame (the answer to "channel_list") shows the service took the sign-in: from here
    // on it pushes to this channel, so a reload now misses nothing.
    m_nextReconnectDelay = m_firstReconnectDelay;
    watchService(ServiceWatch::none);
    m_state.set(State::connected);
    if (std::exchange(m_reloadAfterConnect, false))
        reloadLists();
    if (holding())
        m_heldFrames.append(text);
    else
        PushDispatch::handleFrame(text);
}

void PushChannel::onEnded(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    qDebug().noquote() << "data soket bağlantısı koptu.";
    const bool refused = socket->closeCode() == kSessionEndedCloseCode;
    const bool crowded = socket->closeCode() == kCompanyFullCloseCode;
    // An open channel that ends, or an attempt that finds nobody at the address: the service is away.
    // Any other attempt that ends short of the service's word (refused, crowded) leaves that open,
    // unless the service was known to be away already.
    ServiceWatch watch = ServiceWatch::none;
    if (!refused && !crowded) {
        const bool unreached =
            socket->state() == QAbstractSocket::UnconnectedState && serviceOutOfReach(socket->error());
        watch = m_serviceAway || m_state.value() == State::connected || unreached ? ServiceWatch::away
                                                                                  : ServiceWatch::unsure;
    }
    closeSocket();
    if (sessionToken().isEmpty()) {
        watchService(ServiceWatch::none);
        m_state.set(State::closed);
        return;
    }
    if (refused) {
        // The service will not take this sign-in again: trying again would only be refused.
        qDebug().noquote() << "Oturum sona erdi; data soketi yeniden açılmayacak.";
        stop();
        Q_EMIT sessionEnded();
        return;
    }
    m_state.set(crowded ? State::crowded : State::reconnecting);
    watchService(watch);
    m_reloadAfterConnect = true;
    if (!m_reconnectTimer.isActive()) {
        m_reconnectTimer.start(m_nextReconnectDelay);
        m_nextReconnectDelay = std::min(m_nextReconnectDelay * 2, m_longestReconnectDelay);
    }
}

void PushChannel::ping()
{
    if (!m_socket || m_socket->sendTextMessage(QStringLiteral("ping")) <= 0) {
        qWarning().noquote() << "Ping gönderilirken hata oluştu:"
                             << (m_socket ? m_socket->errorString() : QStringLiteral("kanal kapalı"));
        return;
    }
    Q_EMIT pingSent();
}

void PushChannel::reloadLists()
{
    m_reloadContext = std::make_unique<QObject>();
    loadLists(
        m_reloadContext.get(),
        [this](const QStringList &failures) {
            qWarning().noquote() << "Yeniden bağlantı sonrası listeler yenilenemedi:" << failures.join(u' ');
            Q_EMIT listsReloaded();
        },
        [this] { Q_EMIT listsReloaded(); });
}

PushChannel &socketChannel()
{
    static QPointer<PushChannel> channel;
    if (!channel)
        channel = new PushChannel(QCoreApplication::instance());
    return *channel;
}

void startSocket()
{
    socketChannel().start();
}

void stopSocket()
{
    socketChannel().stop();
}
