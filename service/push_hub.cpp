/*
 * Keeps the service's WebSocket peers and sends published records to the peers signed in for a
 * domain. adopt takes ownership of a socket, closes any whose path is not "/ws", caps incoming
 * frames and messages at maxFrameBytes and gives the peer socketAuthTimeout to sign in. A peer's
 * first text message must be ["jwt", token]; a verified principal enters it in m_byDomain, which
 * publish walks for a domain. forget, run on disconnect, drops the peer from both maps and deletes
 * the socket later.
 */
#include "push_hub.h"

#include "config.h"
#include "token_service.h"

#include <QJsonDocument>
#include <QTimer>
#include <QWebSocket>

namespace {

// Compact JSON [tag, payload], where payload is the whole array when asList and only its first
// record otherwise; publish passes only non-empty arrays.
QByteArray frame(const QString &tag, const QJsonArray &records, bool asList)
{
    const QJsonArray message{tag, asList ? QJsonValue(records) : records.first()};
    return QJsonDocument(message).toJson(QJsonDocument::Compact);
}

} // namespace

PushHub::PushHub(const TokenService &tokens, const Config &config, QObject *parent)
    : QObject(parent), m_tokens(tokens), m_config(config)
{}

PushHub::~PushHub()
{
    // Unhooked first, so deleting a socket cannot run forget while the hub is being torn down.
    for (QWebSocket *socket : m_peers.keys()) {
        socket->disconnect(this);
        delete socket;
    }
}

void PushHub::adopt(std::unique_ptr<QWebSocket> owned)
{
    QWebSocket *socket = owned.release();
    socket->setParent(nullptr);
    // Entered before the path check, so a refused socket's close still reaches forget through
    // disconnected.
    m_peers.insert(socket, {});
    connect(socket, &QWebSocket::disconnected, this, [this, socket] { forget(socket); });
    if (socket->requestUrl().path() != u"/ws") {
        socket->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("unknown path"));
        return;
    }
    socket->setMaxAllowedIncomingFrameSize(quint64(m_config.maxFrameBytes));
    socket->setMaxAllowedIncomingMessageSize(quint64(m_config.maxFrameBytes));
    connect(socket, &QWebSocket::textMessageReceived, this,
            [this, socket](const QString &message) { onMessage(socket, message); });
    connect(socket, &QWebSocket::binaryMessageReceived, this, [this, socket] {
        if (!m_peers.value(socket).principal.isValid())
            reject(socket);
    });
    // Bound to the socket, so it does not fire for one already deleted.
    QTimer::singleShot(m_config.socketAuthTimeout, socket, [this, socket] {
        if (!m_peers.value(socket).principal.isValid())
            reject(socket);
    });
}

void PushHub::publish(const QString &domain, const QString &tag, const QJsonArray &records, bool asList,
                      const Audience &audience)
{
    if (records.isEmpty())
        return;
    // Without an audience one text is built and sent to all; with one, each socket gets only the
    // records its principal may see, and nothing when none remain.
    const QByteArray shared = audience ? QByteArray() : frame(tag, records, asList);
    // Equal keys of the multi-hash sit together, so the loop stops at the first other key.
    for (auto it = m_byDomain.constFind(domain); it != m_byDomain.constEnd() && it.key() == domain; ++it) {
        QWebSocket *socket = it.value();
        if (!audience) {
            socket->sendTextMessage(QString::fromUtf8(shared));
            continue;
        }
        const Principal &recipient = m_peers.value(socket).principal;
        QJsonArray visible;
        for (const QJsonValue &record : records) {
            if (audience(record.toObject(), recipient))
                visible.append(record);
        }
        if (!visible.isEmpty())
            socket->sendTextMessage(QString::fromUtf8(frame(tag, visible, asList)));
    }
}

int PushHub::authenticatedCount(const QString &domain) const
{
    return int(m_byDomain.count(domain));
}

void PushHub::onMessage(QWebSocket *socket, const QString &message)
{
    // Until it has a principal, every message a peer sends is taken as its sign-in, and one that
    // fails closes it.
    if (!m_peers.value(socket).principal.isValid()) {
        authenticate(socket, message);
    } else if (message == u"ping") {
        socket->sendTextMessage(QStringLiteral("pong"));
    } else if (message == u"channel_list") {
        socket->sendTextMessage(QStringLiteral("{\"channels\":[]}"));
    }
}

void PushHub::authenticate(QWebSocket *socket, const QString &message)
{
    // Text that is not a JSON array yields an empty array and fails the size test.
    const QJsonArray hello = QJsonDocument::fromJson(message.toUtf8()).array();
    std::optional<Principal> principal;
    if (hello.size() == 2 && hello.at(0).toString() == u"jwt" && hello.at(1).isString())
        principal = m_tokens.verify(hello.at(1).toString().toUtf8());
    if (!principal) {
        reject(socket);
        return;
    }
    // Reached only while the peer has no principal, so each socket enters m_byDomain once.
    m_peers[socket].principal = *principal;
    m_byDomain.insert(principal->domain, socket);
}

void PushHub::reject(QWebSocket *socket)
{
    socket->close(static_cast<QWebSocketProtocol::CloseCode>(UnauthorizedCloseCode),
                  QStringLiteral("unauthorized"));
}

void PushHub::forget(QWebSocket *socket)
{
    // A socket already forgotten is not removed or deleted again.
    if (!m_peers.contains(socket))
        return;
    const Peer peer = m_peers.take(socket);
    if (peer.principal.isValid())
        m_byDomain.remove(peer.principal.domain, socket);
    // Later, as this runs inside the socket's own disconnected signal.
    socket->deleteLater();
}
