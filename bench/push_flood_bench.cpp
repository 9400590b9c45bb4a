// The service's memory while one login's push sockets (the most a login may keep open) send small
// text frames and read nothing of the answers, over loopback:
//   (a) "ping", 3.2 million on each socket (or the first argument's count), for 90 s at most;
//   (b) "channel_list", whose answers are not folded together: the backlog caps close the sockets.
// Printed: the process's resident memory (the service's; the flooding clients hold a buffer each)
// before, at its highest during the flood, at the flood's end, after the sockets have closed, and
// after malloc_trim(0) has given back what the allocator keeps free; beside them, the most the
// login's sockets held unsent in the service's own count.

#include "push/push_hub.h"
#include "test_service.h"

#include <arpa/inet.h>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <netinet/in.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

constexpr int Sockets = 8;
constexpr int FramesPerWrite = 10000;
constexpr qint64 MostMs = 90000;

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
    }
    return 0;
}

// A masked client text frame (the mask is all zeroes: the payload goes as it is).
QByteArray clientText(const QByteArray &payload)
{
    QByteArray frame(1, char(0x81));
    if (payload.size() < 126) {
        frame += char(0x80 | payload.size());
    } else {
        frame += char(0x80 | 126);
        frame += char(payload.size() >> 8);
        frame += char(payload.size() & 0xff);
    }
    return frame + QByteArray(4, '\0') + payload;
}

// Writes bytes whole (waiting while the service does not take them) unless the connection fails
// or stop is set meanwhile.
bool writeAll(int fd, const QByteArray &bytes, const std::atomic<bool> *stop = nullptr)
{
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::send(fd, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK) && !(stop && *stop))
            continue; // the send timed out: the service is slower than this
        if (n <= 0)
            return false;
        done += n;
    }
    return true;
}

// Opens a push socket on port and signs it in with token; -1 on failure. Blocking: on a thread of
// its own, never the service's.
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
    char buffer[512];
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
    if (!reply.startsWith("HTTP/1.1 101") || !writeAll(fd, clientText(hello)))
        return ::close(fd), -1;
    return fd;
}

struct Result
{
    double before = 0, highest = 0, atEnd = 0, closed = 0, trimmed = 0;
    qint64 mostHeld = 0;
    qint64 frames = 0;
    int closedByService = 0;
    double seconds = 0;
};

Result flood(TestService &service, const QByteArray &payload, qint64 perSocket)
{
    const TestService::Company &company = service.company();
    const PushHub &hub = service.service().pushHub();
    const quint16 port = quint16(service.url().port());
    std::atomic<int> ready = 0, finished = 0;
    std::atomic<bool> go = false, stop = false, closeNow = false;
    std::atomic<qint64> frames = 0;
    std::vector<std::thread> clients;
    for (int i = 0; i < Sockets; ++i) {
        clients.emplace_back([&] {
            const int fd = signedInSocket(port, company.token);
            ++ready;
            while (!go)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const QByteArray chunk = clientText(payload).repeated(FramesPerWrite);
            timeval patience{0, 200000};
            ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &patience, sizeof patience);
            for (qint64 sent = 0; fd >= 0 && sent < perSocket && !stop; sent += FramesPerWrite) {
                if (!writeAll(fd, chunk, &stop))
                    break;
                frames += FramesPerWrite;
            }
            ++finished;
            while (!closeNow)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (fd >= 0)
                ::close(fd);
        });
    }
    // Turns the event loop (the service's) until done; gives up after the longest flood and then some.
    const auto turnUntil = [](const std::function<bool()> &done) {
        QElapsedTimer waited;
        waited.start();
        while (!done()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            if (waited.elapsed() > 2 * MostMs)
                qFatal("the sockets did not sign in or close");
        }
    };
    turnUntil([&] { return ready == Sockets && hub.authenticatedCount(company.domain) == Sockets; });

    Result result;
    result.before = residentMb();
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sample;
    sample.start();
    go = true;
    turnUntil([&] {
        if (sample.elapsed() >= 200) {
            sample.restart();
            result.highest = std::max(result.highest, residentMb());
            result.mostHeld = std::max(result.mostHeld, hub.backlogBytes(company.domain, company.userId));
        }
        if (clock.elapsed() > MostMs)
            stop = true;
        return finished == Sockets;
    });
    result.seconds = clock.elapsed() / 1000.0;
    result.frames = frames;
    result.closedByService = Sockets - hub.authenticatedCount(company.domain);
    result.atEnd = residentMb();
    result.highest = std::max(result.highest, result.atEnd);
    closeNow = true;
    for (std::thread &client : clients)
        client.join();
    turnUntil([&] { return hub.authenticatedCount(company.domain) == 0; });
    QElapsedTimer settle;
    settle.start();
    turnUntil([&] { return settle.elapsed() > 1000; }); // the closed sockets are deleted later
    result.closed = residentMb();
    malloc_trim(0);
    result.trimmed = residentMb();
    return result;
}

void print(const char *what, const Result &r)
{
    std::printf("%s: %lld frames in %.1f s, %d of %d sockets closed by the service\n", what,
                static_cast<long long>(r.frames), r.seconds, r.closedByService, Sockets);
    std::printf(
        "  resident memory: before %.0f MB, highest %.0f MB, at the end %.0f MB, after close %.0f MB, "
        "after malloc_trim %.0f MB\n",
        r.before, r.highest, r.atEnd, r.closed, r.trimmed);
    std::printf("  the most the login held unsent (the service's count): %.1f MB\n", r.mostHeld / 1048576.0);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvana.*.info=false"));
    const qint64 pings = argc > 1 ? QByteArray(argv[1]).toLongLong() : 3'200'000;
    {
        TestService service;
        print("(a) \"ping\" on 8 sockets of one login that read nothing", flood(service, "ping", pings));
    }
    {
        TestService service;
        print("(b) \"channel_list\" on 8 sockets of one login that read nothing",
              flood(service, "channel_list", pings / 4));
    }
    return 0;
}
