#include "protocol/connection_guard.h"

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

} // namespace

ConnectionGuard::ConnectionGuard(const Limits &limits, QObject *parent) : QObject(parent), m_limits(limits)
{
    m_idleSweep.setInterval(std::clamp<std::chrono::milliseconds>(
        m_limits.idleTimeout / 4, std::chrono::milliseconds(20), std::chrono::seconds(5)));
    connect(&m_idleSweep, &QTimer::timeout, this, &ConnectionGuard::closeIdle);
    m_idleSweep.start();
}

bool ConnectionGuard::admit()
{
    if (m_open < m_limits.maxConnections)
        return true;
    // The connection quiet the longest between two requests gives way.
    QTcpSocket *oldest = nullptr;
    qint64 longest = -1;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (it->received == 0 && it->quiet.elapsed() > longest) {
            longest = it->quiet.elapsed();
            oldest = it.key();
        }
    }
    if (!oldest)
        return false;
    release(oldest);
    oldest->abort();
    return true;
}

void ConnectionGuard::watch(QTcpSocket *socket)
{
    ++m_open;
    // The count follows a child of the socket: the HTTP server drops every connection to the
    // socket's own signals when it hands the socket over as a WebSocket, destroyed included.
    connect(new QObject(socket), &QObject::destroyed, this, [this, socket] {
        release(socket);
        --m_open;
    });
    m_watched[socket].quiet.start();
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { onReadyRead(socket); });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        auto it = m_watched.find(socket);
        if (it == m_watched.end())
            return;
        it->quiet.start();
        if (it->received > 0)
            forgetBytes(*it);
    });
}

void ConnectionGuard::release(QTcpSocket *socket)
{
    if (auto it = m_watched.find(socket); it != m_watched.end()) {
        forgetBytes(*it);
        m_watched.erase(it);
    }
}

void ConnectionGuard::onReadyRead(QTcpSocket *socket)
{
    auto it = m_watched.find(socket);
    if (it == m_watched.end())
        return;
    it->quiet.start();
    if (it->received < 0) {
        socket->readAll();
        return;
    }
    const qint64 arrived = socket->bytesAvailable();
    if (it->received + arrived > m_limits.maxRequestBytes + HeaderAllowance) {
        refuse(socket, *it, PayloadTooLarge);
        return;
    }
    // A new request waits for nothing: while the service holds too much, it is refused at once.
    if (it->received == 0 && m_buffered + arrived > m_limits.maxBufferedBytes) {
        refuse(socket, *it, Unavailable);
        return;
    }
    it->received += arrived;
    m_buffered += arrived;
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
    if (connection.received > 0)
        m_buffered -= connection.received;
    connection.received = std::min<qint64>(connection.received, 0);
}

void ConnectionGuard::closeIdle()
{
    QList<QTcpSocket *> idle;
    for (auto it = m_watched.cbegin(); it != m_watched.cend(); ++it) {
        if (it->quiet.elapsed() >= m_limits.idleTimeout.count())
            idle.append(it.key());
    }
    for (QTcpSocket *socket : idle) {
        release(socket);
        socket->abort();
    }
}
