#include "body_limit_guard.h"

#include <QTcpSocket>
#include <QTimer>

namespace {

// Room for the request line and headers on top of the body.
constexpr qint64 HeaderAllowance = 64 * 1024;
// How long a refused sender may go on sending (its bytes are dropped) before it is cut off, so
// that it gets to read the 413 instead of a reset connection.
constexpr auto DrainTime = std::chrono::seconds(2);

} // namespace

void BodyLimitGuard::watch(QTcpSocket *socket)
{
    m_received.insert(socket, 0);
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] {
        auto it = m_received.find(socket);
        if (it == m_received.end())
            return;
        if (*it < 0) {
            socket->readAll();
            return;
        }
        *it += socket->bytesAvailable();
        if (*it > m_limit + HeaderAllowance) {
            *it = -1;
            socket->readAll();
            socket->write(payloadTooLargeReply());
            QTimer::singleShot(DrainTime, socket, [socket] { socket->disconnectFromHost(); });
        }
    });
    connect(socket, &QTcpSocket::bytesWritten, this, [this, socket] {
        if (auto it = m_received.find(socket); it != m_received.end() && *it > 0)
            *it = 0;
    });
    connect(socket, &QObject::destroyed, this, [this, socket] { m_received.remove(socket); });
}

void BodyLimitGuard::release(QTcpSocket *socket)
{
    m_received.remove(socket);
}

QByteArray BodyLimitGuard::payloadTooLargeReply()
{
    return QByteArrayLiteral(
        "HTTP/1.1 413 Payload Too Large\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
}
