#include "protocol/connection_guard.h"

#include "protocol/service_error.h"

#include <QTcpSocket>

namespace {

// Room for the request line and headers on top of the body.
constexpr qint64 HeaderAllowance = 64 * 1024;
// How long a refused sender may go on sending (its bytes are dropped) before it is cut off, so
// that it gets to read our answer instead of a reset connection.
constexpr auto DrainTime = std::chrono::seconds(2);

const QByteArray PayloadTooLarge =
    QByteArrayLiteral("HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
const QByteArray Unavailable =
    QByteArrayLiteral("HTTP/1.1 503 Service Unavailable\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");

// The answer of "/run" to a request that names no valid token and more than a public body.
QByteArray signInAgain()
{
    const QByteArray body = "{\"error\":\"" + ErrorCode::Unauthorized.toLatin1() + "|sign in again\"}";
    return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " +
           QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n" + body;
}

} // namespace

ConnectionGuard::ConnectionGuard(const Limits &limits, TokenCheck tokenCheck, QObject *parent)
    : QObject(parent), m_limits(limits), m_tokenCheck(std::move(tokenCheck))
{
    m_sweep.setInterval(
        std::clamp<std::chrono::milliseconds>(std::min(m_limits.idleTimeout, m_limits.signInTimeout) / 4,
                                              std::chrono::milliseconds(20), std::chrono::seconds(5)));
    connect(&m_sweep, &QTimer::timeout, this, &ConnectionGuard::sweep);
    m_sweep.start();
}

bool ConnectionGuard::admit()
{
    if (m_open < m_limits.maxConnections)
        return true;
    QTcpSocket *yielding = this->yielding();
    if (!yielding)
        return false;
    forget(yielding);
    yielding->abort();
    return true;
}

QTcpSocket *ConnectionGuard::yielding() const
{
    enum Standing { Unsigned, SignedInPlain, SignedInPush };
    const auto standingOf = [](const Connection &connection) {
        if (connection.push)
            return connection.pushSignedIn && connection.pushSignedIn() ? SignedInPush : Unsigned;
        return connection.signedIn ? SignedInPlain : Unsigned;
    };
    // Those that have not signed in first: the oldest, so that a newcomer, which has not signed in
    // either when it comes, is the last to go, and one whose whole request waits for our answer (a
    // sign-in being checked) after all others. Then signed-in plain ones: the client address
    // holding the most gives up the one quiet the longest.
    QTcpSocket *oldest = nullptr;
    std::pair<bool, qint64> oldestRank;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (standingOf(*it) != Unsigned)
            continue;
        const bool answering = !it->push && it->expected > 0 && it->received >= it->expected;
        const std::pair<bool, qint64> rank{answering, it->arrival};
        if (!oldest || rank < oldestRank) {
            oldestRank = rank;
            oldest = it.key();
        }
    }
    if (oldest)
        return oldest;
    QHash<QString, int> counts;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (standingOf(*it) == SignedInPlain)
            ++counts[it->client];
    }
    QTcpSocket *quietest = nullptr;
    std::pair<int, qint64> quietestRank;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (standingOf(*it) != SignedInPlain)
            continue;
        const std::pair<int, qint64> rank{counts.value(it->client), it->quiet.elapsed()};
        if (!quietest || rank > quietestRank) {
            quietestRank = rank;
            quietest = it.key();
        }
    }
    return quietest;
}

void ConnectionGuard::watch(QTcpSocket *socket)
{
    ++m_open;
    Connection &connection = m_watched[socket];
    connection.client = socket->peerAddress().toString();
    connection.arrival = ++m_arrivals;
    connection.quiet.start();
    // The count follows a child of the socket, which goes whoever deletes the socket.
    connect(new QObject(socket), &QObject::destroyed, this, [this, socket] {
        forget(socket);
        --m_open;
    });
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        auto it = m_watched.find(socket);
        if (it == m_watched.end() || it->push)
            return;
        it->quiet.start();
        // Our reply: the request is done.
        if (it->received > 0)
            forgetBytes(*it);
    });
}

void ConnectionGuard::divert(QTcpSocket *socket, std::function<bool()> signedIn)
{
    if (auto it = m_watched.find(socket); it != m_watched.end()) {
        forgetBytes(*it);
        it->push = true;
        it->pushSignedIn = std::move(signedIn);
        it->quiet.start();
    }
}

void ConnectionGuard::heard(QTcpSocket *socket)
{
    if (auto it = m_watched.find(socket); it != m_watched.end())
        it->quiet.start();
}

void ConnectionGuard::onReadyRead(QTcpSocket *socket)
{
    auto it = m_watched.find(socket);
    if (it == m_watched.end() || it->push)
        return;
    Connection &connection = *it;
    connection.quiet.start();
    if (connection.received < 0) {
        socket->readAll();
        return;
    }
    const qint64 arrived = socket->bytesAvailable();
    const bool fresh = connection.received == 0;
    if (fresh)
        connection.started.start();
    if (connection.received + arrived > m_limits.maxRequestBytes + HeaderAllowance) {
        refuse(socket, connection, PayloadTooLarge);
        return;
    }
    connection.received += arrived;
    if (connection.headerBytes < 0 && !readHead(socket, connection, socket->peek(arrived)))
        return;
    if (!hold(socket, connection, fresh))
        return;
    if (connection.tokenless && connection.headerBytes >= 0 && connection.expected < 0 &&
        connection.received - connection.headerBytes > m_limits.maxPublicBodyBytes)
        refuse(socket, connection, signInAgain());
}

bool ConnectionGuard::readHead(QTcpSocket *socket, Connection &connection, const QByteArray &arrived)
{
    connection.head += arrived;
    const qsizetype end = connection.head.indexOf("\r\n\r\n");
    if (end < 0) {
        if (connection.head.size() <= HeaderAllowance)
            return true;
        refuse(socket, connection, PayloadTooLarge);
        return false;
    }
    const QList<QByteArray> lines = connection.head.left(end).split('\n');
    connection.head = QByteArray();
    connection.headerBytes = end + 4;
    QByteArray length;
    QByteArray authorization;
    bool chunked = false;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = lines[i].left(colon).trimmed().toLower();
        const QByteArray value = lines[i].mid(colon + 1).trimmed();
        if (name == "content-length")
            length = value;
        else if (name == "authorization")
            authorization = value;
        else if (name == "transfer-encoding")
            chunked = value.toLower().contains("chunked");
    }
    bool valid = true;
    const qint64 declared = length.isEmpty() ? 0 : length.toLongLong(&valid);
    if (!valid || declared < 0)
        return true; // the HTTP server refuses it
    // Only a signed-in client may send more than a public action's small body.
    connection.tokenless = authorization.isEmpty() || !m_tokenCheck(authorization);
    connection.signedIn = connection.signedIn || !connection.tokenless;
    if (connection.tokenless && declared > m_limits.maxPublicBodyBytes) {
        const bool run = lines.first().split(' ').value(1).startsWith("/run");
        refuse(socket, connection, run ? signInAgain() : PayloadTooLarge);
        return false;
    }
    // A chunked body is counted as it comes.
    connection.expected = chunked && length.isEmpty() ? -1 : connection.headerBytes + declared;
    if (connection.expected > m_limits.maxRequestBytes + HeaderAllowance) {
        refuse(socket, connection, PayloadTooLarge);
        return false;
    }
    return true;
}

bool ConnectionGuard::hold(QTcpSocket *socket, Connection &connection, bool fresh)
{
    const qint64 more = connection.received - connection.reserved;
    if (more <= 0)
        return true;
    const qint64 ofClient = m_bufferedOf.value(connection.client);
    bool fits = ofClient + more <= m_limits.maxBufferedBytesPerClient;
    if (fits && fresh && m_buffered + more > m_limits.maxBufferedBytes) {
        // A full buffer refuses new requests (one under way goes on) only of the clients that hold
        // their share of it already.
        const qint64 holders = m_bufferedOf.size() + (ofClient == 0 ? 1 : 0);
        fits = ofClient + more <= m_limits.maxBufferedBytes / holders;
    }
    if (!fits) {
        refuse(socket, connection, Unavailable);
        return false;
    }
    connection.reserved += more;
    m_buffered += more;
    m_bufferedOf[connection.client] += more;
    return true;
}

void ConnectionGuard::refuse(QTcpSocket *socket, Connection &connection, const QByteArray &reply)
{
    forgetBytes(connection);
    connection.received = -1;
    socket->readAll();
    socket->write(reply);
    QTimer::singleShot(DrainTime, socket, [socket] { socket->abort(); });
}

void ConnectionGuard::forgetBytes(Connection &connection)
{
    if (connection.reserved > 0) {
        m_buffered -= connection.reserved;
        auto it = m_bufferedOf.find(connection.client);
        if (it != m_bufferedOf.end() && (*it -= connection.reserved) <= 0)
            m_bufferedOf.erase(it);
    }
    connection.reserved = 0;
    connection.received = std::min<qint64>(connection.received, 0);
    connection.headerBytes = -1;
    connection.expected = -1;
    connection.head.clear();
    connection.tokenless = false;
}

void ConnectionGuard::forget(QTcpSocket *socket)
{
    const auto it = m_watched.find(socket);
    if (it == m_watched.end())
        return;
    forgetBytes(*it);
    m_watched.erase(it);
}

void ConnectionGuard::sweep()
{
    const qint64 idle = m_limits.idleTimeout.count();
    // A connection waiting for a request has a shorter while to sign in.
    const qint64 unsignedIdle = std::min(idle, qint64(m_limits.signInTimeout.count()));
    QList<QTcpSocket *> closing;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (it->push)
            continue; // the push hub closes its quiet sockets
        const bool waiting = it->received == 0 && !it->signedIn;
        const bool quiet = it->quiet.elapsed() >= (waiting ? unsignedIdle : idle);
        // A request under way must come at a pace, not a byte now and then.
        const qint64 running = it->received > 0 && it->started.isValid() ? it->started.elapsed() : 0;
        const bool slow = running >= idle && (it->expected < 0 || it->received < it->expected) &&
                          it->received * 1000 < m_limits.minBytesPerSecond * running;
        if (quiet || slow)
            closing.append(it.key());
    }
    for (QTcpSocket *socket : closing) {
        forget(socket);
        socket->abort();
    }
}
