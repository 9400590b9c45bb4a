/*
 * Keeps the push sockets. An adopted socket becomes a peer that must send a ["jwt", token] hello
 * before socketAuthTimeout. Once it is verified (and confirmed with roles when a session check is
 * set), it joins m_byDomain, the table that publish sends through. Every message sent gets a
 * number, is listed in the peer's unsent numbers and is held in the backlog until the socket
 * reports it handed over, or until the socket is dropped or forgotten. Backlog limits per socket,
 * login and company close the sockets furthest behind. Connection caps per login and per company,
 * and each company's share of the overall cap, close older or crowding sockets. A timer closes
 * quiet ones.
 */
#include "push/push_hub.h"

#include "accounts/token_service.h"
#include "config.h"
#include "push/push_socket.h"

#include <QByteArrayList>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>

namespace {

// [tag, record] or [tag, [records…]], from the records' JSON texts.
QByteArray frame(const QString &tag, const QByteArrayList &texts, bool asList)
{
    // The tag goes in a one-element array whose closing bracket is cut off; the record texts are
    // appended unparsed. For example, tag t with texts {a} and {b} as a list gives
    // ["t",[{a},{b}]].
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
    : QObject(parent), m_tokens(tokens), m_config(config), m_connectionCap(config.maxConnections),
      m_backlog(PushSocket::FrameCostBytes),
      m_intake({config.pushFramesPerSecond, config.pushFramesPerSecondPerLogin,
                config.pushFramesPerSecondPerCompany})
{
    m_clock.start();
    // The sweep runs at a quarter of the idle timeout, kept between 20 ms and 5 s. For example, a
    // 60 s timeout sweeps every 5 s.
    m_quietSweep.setInterval(std::clamp<std::chrono::milliseconds>(
        m_config.pushIdleTimeout / 4, std::chrono::milliseconds(20), std::chrono::seconds(5)));
    connect(&m_quietSweep, &QTimer::timeout, this, &PushHub::closeQuiet);
    m_quietSweep.start();
}

PushHub::~PushHub()
{
    // Disconnecting first keeps the deleted sockets' signals from reaching forget while the hub is
    // torn down.
    for (PushSocket *socket : m_peers.keys()) {
        socket->disconnect(this);
        delete socket;
    }
}

void PushHub::adopt(PushSocket *socket)
{
    // The hub owns the socket from now on; it leaves through forget's deleteLater or the
    // destructor.
    socket->setParent(nullptr);
    m_peers.insert(socket, {});
    // Called by the socket itself, which the hub outlives.
    socket->setPace([this, socket](qint64 payloadBytes) {
        const auto peer = m_peers.constFind(socket);
        // A socket not yet in the peer table, or not yet signed in, is paced under an empty
        // Principal.
        return m_intake.take(socket, peer == m_peers.cend() ? Principal() : Principal(peer->recipient),
                             PushIntake::costOf(payloadBytes), m_clock.elapsed());
    });
    connect(socket, &PushSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &PushSocket::messageSent, this,
            [this, socket](quint64 number) { onMessageSent(socket, number); });
    connect(socket, &PushSocket::textMessageReceived, this,
            [this, socket](const QString &message) { onMessage(socket, message); });
    // Binary data closes a socket that is not signed in and not being checked; otherwise it is
    // ignored.
    connect(socket, &PushSocket::binaryMessageReceived, this, [this, socket] {
        const Peer &peer = m_peers.value(socket);
        if (!peer.recipient.isValid() && !peer.checking)
            reject(socket);
    });
    // The timer takes the socket as its context, so it does not fire once the socket is deleted.
    QTimer::singleShot(m_config.socketAuthTimeout, socket, [this, socket] {
        if (!m_peers.value(socket).recipient.isValid())
            socket->close(SilentCloseCode, QStringLiteral("authentication timed out"));
    });
}

void PushHub::publish(const QString &domain, const QString &tag, const QList<Record> &records, bool asList,
                      const Audience &audience)
{
    if (records.isEmpty())
        return;
    // One message for every socket, held once however many hold it.
    const QByteArray shared = audience ? QByteArray() : frame(tag, textsOf(records), asList);
    const quint64 sharedNumber = audience ? 0 : ++m_lastMessage;
    // A copy: a socket too far behind leaves the table while the others are served.
    const QList<PushSocket *> sockets = m_byDomain.values(domain);
    for (PushSocket *socket : sockets) {
        if (!m_byDomain.contains(domain, socket))
            continue; // it went to make room for another's message
        if (!audience) {
            send(socket, shared, sharedNumber);
            continue;
        }
        const PushRecipient recipient = m_peers.value(socket).recipient;
        QByteArrayList visible;
        for (const Record &record : records) {
            if (audience(record.object, recipient))
                visible.append(record.text);
        }
        if (!visible.isEmpty())
            send(socket, frame(tag, visible, asList));
    }
}

bool PushHub::send(PushSocket *socket, const QByteArray &message, quint64 number)
{
    // Number 0 asks for a fresh number, for a message of this socket alone.
    if (!number)
        number = ++m_lastMessage;
    // A socket that does not read would hold ever more of our memory: it goes, and its client
    // reconnects and reloads. So does the one furthest behind of a login's, and of a company's,
    // sockets that hold too much together. A message several of them hold costs its bytes once,
    // so a large one sent to many closes none of those that read.
    if (socket->bytesToWrite() + message.size() + PushSocket::FrameCostBytes > m_config.maxPushBacklogBytes) {
        drop(socket, BacklogCloseCode, QStringLiteral("too far behind"));
        return false;
    }
    const Principal owner = m_peers.value(socket).recipient;
    // The login's limit is checked first, then the company's, where an empty user means the whole
    // company.
    const std::pair<QString, qint64> groups[] = {{owner.user, m_config.maxPushBacklogBytesPerLogin},
                                                 {QString(), m_config.maxPushBacklogBytesPerCompany}};
    for (const auto &[user, limit] : groups) {
        // Each round drops the group's socket furthest behind. A backlog drop releases that
        // socket's messages, so the sum falls. When no socket holds anything, the loop ends.
        while (m_backlog.bytes(owner.domain, user) +
                   m_backlog.added(owner.domain, user, number, message.size()) >
               limit) {
            PushSocket *furthest = furthestBehind(owner.domain, user);
            if (!furthest)
                break;
            drop(furthest, BacklogCloseCode, QStringLiteral("too far behind"));
            // This socket was itself the furthest behind: it is gone, and the message is not sent.
            if (furthest == socket)
                return false;
        }
    }
    // Counted before it is queued: a small message may be handed over at once.
    m_peers[socket].unsent.append(number);
    m_backlog.hold(owner, number, message.size());
    if (socket->sendTextMessage(message, number))
        return true;
    // When sendTextMessage answers false, the hold just taken is released here, and send answers
    // false.
    onMessageSent(socket, number);
    return false;
}

PushSocket *PushHub::furthestBehind(const QString &domain, const QString &user) const
{
    PushSocket *furthest = nullptr;
    // Only sockets that hold unsent messages count, since dropping one that holds nothing frees
    // nothing; the largest write queue wins.
    for (PushSocket *member : socketsOf(domain, user)) {
        if (!m_peers.value(member).unsent.isEmpty() &&
            (!furthest || member->bytesToWrite() > furthest->bytesToWrite()))
            furthest = member;
    }
    return furthest;
}

void PushHub::onMessageSent(PushSocket *socket, quint64 number)
{
    const auto peer = m_peers.find(socket);
    if (peer == m_peers.end())
        return;
    // Once the pending pong is handed over, the next ping gets a new one.
    if (peer->pong == number)
        peer->pong = 0;
    // removeOne makes a repeated report, or one after releaseAll, release nothing.
    if (peer->unsent.removeOne(number))
        m_backlog.release(peer->recipient, number);
}

void PushHub::releaseAll(PushSocket *socket)
{
    const auto peer = m_peers.find(socket);
    if (peer == m_peers.end())
        return;
    // std::exchange empties the list first, so later messageSent reports for these numbers release
    // nothing.
    for (const quint64 number : std::exchange(peer->unsent, {}))
        m_backlog.release(peer->recipient, number);
}

void PushHub::drop(PushSocket *socket, int code, const QString &reason)
{
    // Leaving m_byDomain before closing stops publish from reaching it; the peer stays in m_peers
    // until disconnected calls forget.
    m_byDomain.remove(m_peers.value(socket).recipient.domain, socket);
    socket->close(code, reason);
    if (code == BacklogCloseCode) {
        // Its peer reads nothing anyway; what waits for it is let go at once.
        releaseAll(socket);
        socket->abort();
    }
}

qint64 PushHub::backlogBytes(const QString &domain, const QString &user) const
{
    return m_backlog.bytes(domain, user);
}

QList<PushSocket *> PushHub::socketsOf(const QString &domain, const QString &user) const
{
    // An empty user keeps all the company's sockets.
    QList<PushSocket *> sockets = m_byDomain.values(domain);
    if (!user.isEmpty())
        sockets.removeIf([&](PushSocket *socket) { return m_peers.value(socket).recipient.user != user; });
    return sockets;
}

void PushHub::closeSessions(const Principal &principal)
{
    for (PushSocket *socket : socketsOf(principal.domain, principal.user)) {
        // Removed first, so nothing more is pushed to it while it closes.
        m_byDomain.remove(principal.domain, socket);
        reject(socket);
    }
}

void PushHub::reloadAll()
{
    // Every socket is closed, signed in or not, and none stays in the table for pushes meanwhile.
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
    Peer &peer = m_peers[socket];
    if (peer.checking) {
        // Messages that arrive during the session check are kept; accept replays them in order.
        peer.held.append(message);
    } else if (!peer.recipient.isValid()) {
        authenticate(socket, message);
    } else if (message == u"ping") {
        // A pong still waiting to be sent answers the pings that come meanwhile, so a client that
        // pings without reading holds one pong, not one a ping.
        if (peer.pong)
            return;
        peer.pong = ++m_lastMessage;
        send(socket, QByteArrayLiteral("pong"), peer.pong);
    } else if (message == u"channel_list") {
        send(socket, R"({"channels":[]})");
    }
}

void PushHub::authenticate(PushSocket *socket, const QString &message)
{
    // Anything but a two-element ["jwt", token] array with a token that verifies closes the
    // socket.
    const QJsonArray hello = QJsonDocument::fromJson(message.toUtf8()).array();
    std::optional<TokenService::Verified> verified;
    if (hello.size() == 2 && hello.at(0).toString() == u"jwt" && hello.at(1).isString())
        verified = m_tokens.verifyWithExpiry(hello.at(1).toString().toUtf8());
    if (!verified) {
        reject(socket);
        return;
    }
    if (!m_sessionCheck) {
        accept(socket, {verified->principal, {}}, verified->expiry);
        return;
    }
    // The check answers later. The callback finds the socket through a QPointer and the peer
    // table, and does nothing if either is gone.
    m_peers[socket].checking = true;
    m_sessionCheck(verified->principal,
                   [this, guard = QPointer<PushSocket>(socket), verified](std::optional<QStringList> roles) {
                       PushSocket *socket = guard.data();
                       if (!socket || !m_peers.contains(socket))
                           return;
                       m_peers[socket].checking = false;
                       if (roles)
                           accept(socket, {verified->principal, *roles}, verified->expiry);
                       else
                           reject(socket);
                   });
}

void PushHub::accept(PushSocket *socket, const PushRecipient &recipient, const QDateTime &expiry)
{
    const Principal &principal = recipient;
    // A login's oldest socket gives way to its newest (perhaps the same client connecting again
    // before its old connection has been found gone).
    QList<PushSocket *> own = socketsOf(principal.domain, principal.user);
    // Sockets are dropped oldest first until this one fits. For example, with a cap of 3 and 3
    // open, one goes; with a cap of 0, all go.
    while (!own.isEmpty() && own.size() >= m_config.maxPushSocketsPerLogin) {
        PushSocket *oldest = *std::min_element(own.begin(), own.end(), [this](PushSocket *a, PushSocket *b) {
            return m_peers.value(a).order < m_peers.value(b).order;
        });
        drop(oldest, CrowdedCloseCode, QStringLiteral("too many connections of this user"));
        own.removeOne(oldest);
    }
    // The new socket is refused when the company has no room, even after the login's oldest
    // sockets have gone.
    if (!makeRoomFor(principal.domain)) {
        socket->close(CompanyFullCloseCode, QStringLiteral("too many connections of this company"));
        return;
    }
    Peer &peer = m_peers[socket];
    peer.recipient = recipient;
    // order grows with each authentication and ranks sockets from oldest to newest.
    peer.order = ++m_authenticated;
    m_byDomain.insert(principal.domain, socket);
    socket->setSignedIn();
    // Closes the socket once its token expires.
    rejectAt(socket, expiry);
    for (const QString &message : std::exchange(peer.held, {})) {
        // A replayed message may drop the socket, which ends the replay.
        if (!m_byDomain.contains(principal.domain, socket))
            break;
        onMessage(socket, message);
    }
}

bool PushHub::makeRoomFor(const QString &domain)
{
    const int own = authenticatedCount(domain);
    if (own >= m_config.maxPushSocketsPerCompany)
        return false;
    // part is maxPushConnectionsPercent of the connection cap, at least 1. Below it, a company is
    // bounded only by its own cap.
    const int part = std::max(1, int(qint64(m_connectionCap) * m_config.maxPushConnectionsPercent / 100));
    if (m_byDomain.size() < part)
        return true;
    QHash<QString, int> held;
    for (auto it = m_byDomain.cbegin(); it != m_byDomain.cend(); ++it)
        ++held[it.key()];
    // share splits part among the companies holding sockets, counting this one if it holds none
    // yet. For example, part 100 with 3 companies and a new one gives 25.
    const int share = part / int(held.size() + (own ? 0 : 1));
    QString furthest;
    int most = 0;
    for (auto it = held.cbegin(); it != held.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            furthest = it.key();
        }
    }
    // A company at or over its share is refused, and so is a new socket when no company is over
    // its share. Otherwise the largest company's newest socket gives way.
    if (own >= share || most <= share)
        return false;
    const QList<PushSocket *> sockets = socketsOf(furthest);
    PushSocket *newest =
        *std::max_element(sockets.begin(), sockets.end(), [this](PushSocket *a, PushSocket *b) {
            return m_peers.value(a).order < m_peers.value(b).order;
        });
    drop(newest, CompanyFullCloseCode, QStringLiteral("too many connections of this company"));
    return true;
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
        m_byDomain.remove(m_peers.value(socket).recipient.domain, socket);
        reject(socket);
        return;
    }
    QTimer::singleShot(std::chrono::milliseconds(std::min(remaining, Step)), socket,
                       [this, socket, expiry] { rejectAt(socket, expiry); });
}

void PushHub::closeQuiet()
{
    m_intake.prune(m_clock.elapsed());
    const qint64 limit = m_config.pushIdleTimeout.count();
    // Only signed-in sockets are checked; the others are left to the authentication timeout.
    const QList<PushSocket *> sockets = m_byDomain.values();
    for (PushSocket *socket : sockets) {
        // With SilentCloseCode the socket's unsent messages stay held until disconnected reaches
        // forget.
        if (socket->quietMs() >= limit)
            drop(socket, SilentCloseCode, QStringLiteral("nothing heard"));
    }
}

void PushHub::forget(PushSocket *socket)
{
    // A repeated report, or one for a socket already forgotten, does nothing.
    if (!m_peers.contains(socket))
        return;
    // Released before the peer is taken, since release needs its recipient.
    releaseAll(socket);
    m_intake.forget(socket);
    const Peer peer = m_peers.take(socket);
    if (peer.recipient.isValid())
        m_byDomain.remove(peer.recipient.domain, socket);
    // deleteLater, because forget runs from the socket's own disconnected signal.
    socket->deleteLater();
}
