/*
 * Floods the service's push socket from several threads: each opens and signs in a WebSocket
 * connection by hand, waits for the go flag, then writes client text frames in blocks of
 * FramesPerWrite until its share is sent or stop is called. The counters are shared by all
 * threads; stop releases and joins them.
 */
#include "push_flooder.h"

#include <arpa/inet.h>
#include <cerrno>
#include <chrono>
#include <netinet/in.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <sys/socket.h>
#include <unistd.h>

namespace {

constexpr int FramesPerWrite = 10000;

// Writes bytes whole (waiting while the service does not take them) unless the connection fails
// or stop is set meanwhile.
bool writeAll(int fd, const QByteArray &bytes, const std::atomic<bool> *stop = nullptr)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an error instead of a SIGPIPE.
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        // SO_SNDTIMEO makes a blocked send fail with EAGAIN after 200 ms; it is retried until stop
        // is set, so a slow reader does not end the flood but stop still can.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !(stop && *stop))
            continue; // the send timed out: the service is slower than this
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Opens a push socket on port and signs it in with token; -1 on failure.
int signedInSocket(quint16 port, const QByteArray &token)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0)
        return ::close(fd), -1;
    const QByteArray upgrade =
        "GET /ws HTTP/1.1\r\nHost: 127.0.0.1\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
        "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\nSec-WebSocket-Version: 13\r\n\r\n";
    QByteArray reply;
    char buffer[1];
    if (!writeAll(fd, upgrade))
        return ::close(fd), -1;
    while (!reply.contains("\r\n\r\n")) {
        const ssize_t n = ::recv(fd, buffer, 1, 0); // byte by byte: nothing beyond the reply is taken
        if (n <= 0)
            return ::close(fd), -1;
        reply.append(buffer, n);
    }
    const QByteArray hello =
        QJsonDocument(QJsonArray{"jwt", QString::fromLatin1(token)}).toJson(QJsonDocument::Compact);
    // Only a 101 reply means the upgrade was taken; the sign-in is then sent as the frame ["jwt",
    // token].
    if (!reply.startsWith("HTTP/1.1 101") || !writeAll(fd, PushFlooder::clientText(hello)))
        return ::close(fd), -1;
    return fd;
}

} // namespace

QByteArray PushFlooder::clientText(const QByteArray &payload)
{
    QByteArray frame(1, char(0x81));
    // A payload of 10 bytes gets the length byte 0x8A; one of 300 gets 0xFE, then 0x01 0x2C as a
    // 16-bit big-endian length.
    if (payload.size() < 126) {
        frame += char(0x80 | payload.size());
    } else {
        frame += char(0x80 | 126);
        frame += char(payload.size() >> 8);
        frame += char(payload.size() & 0xff);
    }
    return frame + QByteArray(4, '\0') + payload;
}

PushFlooder::PushFlooder(quint16 port, const QList<QByteArray> &tokens, const QByteArray &payload,
                         qint64 perSocket)
{
    for (const QByteArray &token : tokens)
        m_threads.emplace_back(&PushFlooder::run, this, port, token, payload, perSocket);
}

void PushFlooder::stop()
{
    m_stop = true;
    // m_go is set as well, so threads still waiting for it reach the stop check and end.
    m_go = true;
    for (std::thread &thread : m_threads) {
        if (thread.joinable())
            thread.join();
    }
}

void PushFlooder::run(quint16 port, QByteArray token, QByteArray payload, qint64 perSocket)
{
    const int fd = signedInSocket(port, token);
    // A thread counts as ready even when its sign-in failed (fd -1); it then sends nothing.
    ++m_ready;
    while (!m_go)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const QByteArray chunk = clientText(payload).repeated(FramesPerWrite);
    timeval patience{0, 200000};
    if (fd >= 0)
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
    // sent grows by whole blocks, so perSocket 25000 sends three blocks, 30000 frames.
    for (qint64 sent = 0; fd >= 0 && sent < perSocket && !m_stop; sent += FramesPerWrite) {
        if (!writeAll(fd, chunk, &m_stop))
            break;
        m_frames += FramesPerWrite;
    }
    ++m_finished;
    // The socket stays open until stop, so the service keeps the connection after the flood.
    while (!m_stop)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    if (fd >= 0)
        ::close(fd);
}
