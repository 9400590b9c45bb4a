#include "push/push_hub.h"

#include "accounts/token_service.h"
#include "config.h"
#include "push/push_socket.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTimer>

namespace {

// [tag, record] or [tag, [records…]], from the records' JSON texts.
QByteArray frame(const QString &tag, const QByteArrayList &texts, bool asList)
{
    QByteArray message = QJsonDocument(QJsonArray{tag}).toJson(QJsonDocument::Compact);
    message.chop(1); // the closing "]"
    message += ',';
    message += asList ? '[' + texts.join(',') + ']' : texts.first();
    message += ']';
    return message;
}

QByteArrayList textsOf(const QList<PushHub::Record> &records)
{
    QByteArrayList texts;
    texts.reserve(records.size());
    for (const PushHub::Record &record : records)
        texts.append(record.text);
    return texts;
}

} // namespace

PushHub::PushHub(const TokenService &tokens, const Config &config, QObject *parent)
    : QObject(parent), m_tokens(tokens), m_config(config)
{}

PushHub::~PushHub()
{
    for (PushSocket *socket : m_peers.keys()) {
        socket->disconnect(this);
        delete socket;
    }
}

void PushHub::adopt(PushSocket *socket)
{
    socket->setParent(nullptr);
    m_peers.insert(socket, {});
    connect(socket, &PushSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &PushSocket::textMessageReceived, this,
            [this, socket](const QString &message) { onMessage(socket, message); });
    connect(socket, &PushSocket::binaryMessageReceived, this, [this, socket] {
        if (!m_peers.value(socket).principal.isValid())
            reject(socket);
    });
    QTimer::singleShot(m_config.socketAuthTimeout, socket, [this, socket] {
        if (!m_peers.value(socket).principal.isValid())
            socket->close(SilentCloseCode, QStringLiteral("authentication timed out"));
    });
}

void PushHub::publish(const QString &domain, const QString &tag, const QList<Record> &records, bool asList,
                      const Audience &audience)
{
    if (records.isEmpty())
        return;
    const QByteArray shared = audience ? QByteArray() : frame(tag, textsOf(records), asList);
    // A copy: a socket too far behind leaves the table while the others are served.
    const QList<PushSocket *> sockets = m_byDomain.values(domain);
    for (PushSocket *socket : sockets) {
        if (!audience) {
            send(socket, shared);
            continue;
        }
        const Principal &recipient = m_peers.value(socket).principal;
        QByteArrayList visible;
        for (const Record &record : records) {
            if (audience(record.object, recipient))
                visible.append(record.text);
        }
        if (!visible.isEmpty())
            send(socket, frame(tag, visible, asList));
    }
}

void PushHub::send(PushSocket *socket, const QByteArray &message)
{
    if (socket->bytesToWrite() + message.size() <= m_config.maxPushBacklogBytes) {
        socket->sendTextMessage(message);
        return;
    }
    // A socket that does not read would hold ever more of our memory: it goes, and its client
    // reconnects and reloads.
    m_byDomain.remove(m_peers.value(socket).principal.domain, socket);
    socket->close(BacklogCloseCode, QStringLiteral("too far behind"));
    socket->abort();
}

void PushHub::closeSessions(const Principal &principal)
{
    const QList<PushSocket *> sockets = m_byDomain.values(principal.domain);
    for (PushSocket *socket : sockets) {
        if (m_peers.value(socket).principal.user != principal.user)
            continue;
        m_byDomain.remove(principal.domain, socket);
        reject(socket);
    }
}

void PushHub::reloadAll()
{
    m_byDomain.clear();
    const QList<PushSocket *> sockets = m_peers.keys();
    for (PushSocket *socket : sockets)
        socket->close(ReloadCloseCode, QStringLiteral("pushes may have been missed"));
}

int PushHub::authenticatedCount(const QString &domain) const
{
    return int(m_byDomain.count(domain));
}

void PushHub::onMessage(PushSocket *socket, const QString &message)
{
    if (!m_peers.value(socket).principal.isValid()) {
        authenticate(socket, message);
    } else if (message == u"ping") {
        // Through the backlog check: a client that pings without reading is closed like any other.
        send(socket, "pong");
    } else if (message == u"channel_list") {
        send(socket, R"({"channels":[]})");
    }
}

void PushHub::authenticate(PushSocket *socket, const QString &message)
{
    const QJsonArray hello = QJsonDocument::fromJson(message.toUtf8()).array();
    std::optional<TokenService::Verified> verified;
    if (hello.size() == 2 && hello.at(0).toString() == u"jwt" && hello.at(1).isString())
        verified = m_tokens.verifyWithExpiry(hello.at(1).toString().toUtf8());
    if (!verified || (m_sessionCheck && !m_sessionCheck(verified->principal))) {
        reject(socket);
        return;
    }
    m_peers[socket].principal = verified->principal;
    m_byDomain.insert(verified->principal.domain, socket);
    rejectAt(socket, verified->expiry);
}

void PushHub::reject(PushSocket *socket)
{
    socket->close(UnauthorizedCloseCode, QStringLiteral("unauthorized"));
}

void PushHub::rejectAt(PushSocket *socket, const QDateTime &expiry)
{
    // A timer waits at most some 24 days (and may fire a little early), so a long wait is taken
    // in steps of a day until the moment has passed.
    constexpr qint64 Step = 24 * 60 * 60 * 1000;
    const qint64 remaining = QDateTime::currentDateTimeUtc().msecsTo(expiry);
    if (remaining <= 0) {
        // Nothing more is pushed to it while it closes.
        m_byDomain.remove(m_peers.value(socket).principal.domain, socket);
        reject(socket);
        return;
    }
    QTimer::singleShot(std::chrono::milliseconds(std::min(remaining, Step)), socket,
                       [this, socket, expiry] { rejectAt(socket, expiry); });
}

void PushHub::forget(PushSocket *socket)
{
    if (!m_peers.contains(socket))
        return;
    const Peer peer = m_peers.take(socket);
    if (peer.principal.isValid())
        m_byDomain.remove(peer.principal.domain, socket);
    socket->deleteLater();
}
