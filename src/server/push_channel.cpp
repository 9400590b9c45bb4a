#include "server/push_channel.h"

#include "server/collection_service.h"
#include "server/push_dispatch.h"
#include "server/server.h"

#include "utils/global_state.h"

#include <QCoreApplication>
#include <QDebug>
#include <QJsonArray>
#include <QJsonDocument>
#include <QWebSocket>

#include <algorithm>

PushChannel::PushChannel(QObject *parent) : QObject(parent)
{
    m_pingTimer.setInterval(kPingInterval);
    connect(&m_pingTimer, &QTimer::timeout, this, &PushChannel::ping);
    m_reconnectTimer.setSingleShot(true);
    connect(&m_reconnectTimer, &QTimer::timeout, this, &PushChannel::openSocket);
}

PushChannel::~PushChannel()
{
    stop();
}

void PushChannel::start()
{
    m_reconnectTimer.stop();
    m_reloadContext.reset();
    m_nextReconnectDelay = m_firstReconnectDelay;
    m_reloadAfterConnect = false;
    m_state.set(State::connecting);
    openSocket();
}

void PushChannel::stop()
{
    m_reconnectTimer.stop();
    m_reloadContext.reset();
    m_reloadAfterConnect = false;
    m_heldFrames.clear();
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
}

void PushChannel::holdFrames(bool hold)
{
    m_holding = hold;
    if (!hold)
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
    connect(socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this, socket] {
        if (socket != m_socket)
            return;
        qWarning().noquote() << "data bağlantı hatası:" << socket->errorString();
        // A connection that fails before it opens ends here without a "disconnected".
        if (socket->state() == QAbstractSocket::UnconnectedState)
            onEnded(socket);
    });
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { onEnded(socket); });
    socket->open(Server::serviceAddress().socketUrl());
}

// Drops the current socket so that nothing it still emits reaches this channel.
void PushChannel::closeSocket()
{
    m_pingTimer.stop();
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
    // ["jwt", "<token>"], with one blank after the comma; the token written as a JSON text.
    const QByteArray token = QJsonDocument(QJsonArray{sessionToken()}).toJson(QJsonDocument::Compact);
    socket->sendTextMessage(QStringLiteral("[\"jwt\", ") + QString::fromUtf8(token.mid(1)));
    socket->sendTextMessage(QStringLiteral("channel_list"));
    m_pingTimer.start();
    m_state.set(State::connected);
    qDebug().noquote() << "data soket bağlantısı açıldı.";
}

void PushChannel::onFrame(QWebSocket *socket, const QString &text)
{
    if (socket != m_socket)
        return;
    // The first frame (the answer to "channel_list") shows the service took the sign-in: from here
    // on it pushes to this channel, so a reload now misses nothing.
    m_nextReconnectDelay = m_firstReconnectDelay;
    if (std::exchange(m_reloadAfterConnect, false))
        reloadLists();
    if (m_holding)
        m_heldFrames.append(text);
    else
        PushDispatch::handleFrame(text);
}

void PushChannel::onEnded(QWebSocket *socket)
{
    if (socket != m_socket)
        return;
    qDebug().noquote() << "data soket bağlantısı koptu.";
    closeSocket();
    if (sessionToken().isEmpty()) {
        m_state.set(State::closed);
        return;
    }
    m_state.set(State::reconnecting);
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
    CollectionService().fetchAllLists(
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
