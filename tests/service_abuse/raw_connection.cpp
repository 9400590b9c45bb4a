/*
 * Writes raw bytes to the service over a QTcpSocket and reads raw answers back, for tests that
 * speak HTTP and WebSocket by hand. Bytes read by reply() and receivedUntilClosed() gather in
 * m_received until a whole reply or the close, then are handed over and the buffer emptied, while
 * waitClosed() drops what it reads. wsFrame, upgradeToPush and jwtMessage build the client's side
 * of a push socket: the upgrade request, then frames masked as a client's must be.
 */
#include "raw_connection.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

RawConnection::RawConnection(const QUrl &service, const QHostAddress &from)
{
    // Binding only for another address leaves the default case to the system's own choice of
    // source address.
    if (from != QHostAddress::LocalHost)
        m_socket.bind(from);
    m_socket.connectToHost(QHostAddress(service.host()), quint16(service.port()));
    // A failed connect is not reported here; later reads see a socket that is not in
    // ConnectedState and return what they have.
    m_socket.waitForConnected(5000);
}

void RawConnection::send(const QByteArray &bytes)
{
    m_socket.write(bytes);
    m_socket.flush();
}

void RawConnection::post(const QByteArray &body, const QByteArray &contentType, const QByteArray &token,
                         qint64 declaredLength)
{
    QByteArray request = "POST /run HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: " + contentType + "\r\n";
    if (!token.isEmpty())
        request += "Authorization: " + token + "\r\n";
    // A negative declaredLength stands for the body's true size; any other value is declared as
    // given, even when the body does not match it.
    request += "Content-Length: " + QByteArray::number(declaredLength < 0 ? body.size() : declaredLength) +
               "\r\n\r\n";
    send(request + body);
}

QByteArray RawConnection::reply(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        m_received += m_socket.readAll();
        const qsizetype headersEnd = m_received.indexOf("\r\n\r\n");
        if (headersEnd >= 0) {
            const QByteArray headers = m_received.left(headersEnd).toLower();
            const qsizetype at = headers.indexOf("content-length:");
            // "content-length:" is 15 characters, and the value runs to the end of its line:
            // "content-length: 42\r" gives " 42", then 42. With no such header the length is 0, as
            // for a 101 reply.
            const qint64 length =
                at < 0 ? 0 : headers.mid(at + 15, headers.indexOf('\r', at) - at - 15).trimmed().toLongLong();
            // Everything in the buffer is returned, including bytes that arrived after this reply,
            // such as a frame sent right after a 101.
            if (m_received.size() >= headersEnd + 4 + length)
                return std::exchange(m_received, {});
        }
        // On the deadline or a closed socket, whatever partial reply arrived is returned, possibly
        // empty.
        if (deadline.hasExpired() || m_socket.state() != QAbstractSocket::ConnectedState)
            return std::exchange(m_received, {});
        QTest::qWait(5);
    }
}

QByteArray RawConnection::bodyOf(const QByteArray &reply)
{
    const qsizetype headersEnd = reply.indexOf("\r\n\r\n");
    return headersEnd < 0 ? QByteArray() : reply.mid(headersEnd + 4);
}

bool RawConnection::waitClosed(int timeoutMs)
{
    return QTest::qWaitFor(
        [this] {
            // Bytes are read and dropped; only reaching UnconnectedState counts.
            m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
}

QByteArray RawConnection::receivedUntilClosed(int timeoutMs)
{
    const bool closed = QTest::qWaitFor(
        [this] {
            m_received += m_socket.readAll();
            return m_socket.state() == QAbstractSocket::UnconnectedState;
        },
        timeoutMs);
    if (!closed)
        QTest::qFail("the service kept the connection open", __FILE__, __LINE__);
    // A last read collects bytes still buffered when the state changed.
    m_received += m_socket.readAll();
    return std::exchange(m_received, {});
}

QByteArray wsFrame(quint8 first, const QByteArray &payload, bool masked)
{
    const char maskBit = masked ? char(0x80) : char(0);
    QByteArray frame;
    frame += char(first);
    // Under 126 bytes the length fits the second byte; longer payloads mark 126 and add a 16-bit
    // big-endian length, so 800 bytes become 126, 0x03, 0x20.
    if (payload.size() < 126) {
        frame += char(maskBit | char(payload.size()));
    } else {
        frame += char(maskBit | 126);
        frame += char((payload.size() >> 8) & 0xff);
        frame += char(payload.size() & 0xff);
    }
    if (!masked)
        return frame + payload;
    const QByteArray key("\x12\x34\x56\x78", 4);
    frame += key;
    // Byte i of the payload is XORed with key byte i % 4.
    for (qsizetype i = 0; i < payload.size(); ++i)
        frame += char(payload.at(i) ^ key.at(i % 4));
    return frame;
}

bool upgradeToPush(RawConnection &connection)
{
    connection.send("GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                    "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n");
    return connection.reply().startsWith("HTTP/1.1 101");
}

QByteArray jwtMessage(const QByteArray &token)
{
    return QJsonDocument(QJsonArray{"jwt", QString::fromLatin1(token)}).toJson(QJsonDocument::Compact);
}
