#include "push_flood_test.h"

#include "push/push_hub.h"
#include "raw_connection.h"
#include "test_service.h"
#include "wait_helpers.h"

#include <functional>
#include <linux/sockios.h>
#include <QCoreApplication>
#include <QtEndian>
#include <QTest>
#include <sys/ioctl.h>

namespace {

// Far more frames than a loopback connection holds before it stops taking them.
constexpr int MostFrames = 2'000'000;

// Signs connection in as a push socket of the company's manager that takes almost nothing of what
// the service sends: it reads a kilobyte and no more, so the service's frames fill the connection
// and then wait in the service.
bool signInWithoutReading(RawConnection &connection, TestService &service)
{
    connection.socket().setReadBufferSize(1024);
    if (!upgradeToPush(connection))
        return false;
    connection.send(wsFrame(0x81, jwtMessage(service.token())));
    return waitUntil(
        [&] { return service.service().pushHub().authenticatedCount(service.company().domain) == 1; });
}

// The bytes written on socket that its peer has not acknowledged yet.
int unacknowledged(QTcpSocket &socket)
{
    int bytes = 0;
    return ioctl(int(socket.socketDescriptor()), SIOCOUTQ, &bytes) == 0 ? bytes : -1;
}

struct Flood
{
    int sent = 0;
    int stalledAt =
        -1;          // frames sent when the socket's login began to hold some unsent; -1 when it holds none
    qint64 most = 0; // the most the login held unsent after a batch
    int sentSinceStalled() const { return stalledAt < 0 ? -1 : sent - stalledAt; }
};

// Sends frame in batches, each once the service has taken and read the last, while the socket is
// signed in and more(flood) holds; after each, what the login's sockets hold unsent in the service's
// count.
Flood flood(RawConnection &connection, TestService &service, const QByteArray &frame, int batch,
            const std::function<bool(const Flood &)> &more)
{
    const TestService::Company &company = service.company();
    const PushHub &hub = service.service().pushHub();
    const QByteArray frames = frame.repeated(batch);
    Flood flood;
    while (flood.sent < MostFrames && more(flood)) {
        connection.send(frames);
        flood.sent += batch;
        QTcpSocket &socket = connection.socket();
        if (!waitBusyUntil([&] { return socket.bytesToWrite() == 0 && unacknowledged(socket) == 0; }))
            break;
        QCoreApplication::processEvents(); // the service reads what has come
        if (hub.authenticatedCount(company.domain) == 0)
            break;
        const qint64 held = hub.backlogBytes(company.domain, company.userId);
        if (held == 0)
            flood.stalledAt = -1;
        else if (flood.stalledAt < 0)
            flood.stalledAt = flood.sent;
        flood.most = std::max(flood.most, held);
    }
    return flood;
}

// Calls take with the payload of every whole frame (as the service sends them, unmasked) at the
// front of stream, and removes them.
void takeFrames(QByteArray &stream, const std::function<void(QByteArrayView)> &take)
{
    qsizetype at = 0;
    for (;;) {
        const qsizetype left = stream.size() - at;
        if (left < 2)
            break;
        const auto *bytes = reinterpret_cast<const uchar *>(stream.constData()) + at;
        qint64 length = bytes[1] & 0x7f;
        const qsizetype header = length == 126 ? 4 : length == 127 ? 10 : 2;
        if (left < header)
            break;
        if (length == 126)
            length = qFromBigEndian<quint16>(bytes + 2);
        else if (length == 127)
            length = qint64(qFromBigEndian<quint64>(bytes + 2));
        if (left < header + length)
            break;
        take(QByteArrayView(stream.constData() + at + header, length));
        at += header + length;
    }
    stream.remove(0, at);
}

} // namespace

void PushFloodTest::pingsWithoutReadingHoldOnePong()
{
    TestService service;
    RawConnection stuck(service.url());
    QVERIFY(signInWithoutReading(stuck, service));
    // Until the service has held something for the socket after three batches in a row: its
    // connection takes no more.
    constexpr int Batch = 5000;
    const Flood pinged = flood(stuck, service, wsFrame(0x81, "ping"), Batch,
                               [](const Flood &f) { return f.sentSinceStalled() < 3 * Batch; });
    qInfo() << "pings" << pinged.sent << "stalled at" << pinged.stalledAt << "most" << pinged.most;
    QVERIFY2(pinged.stalledAt >= 0, "the connection never filled");
    QCOMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 1);
    // One pong (with what its frame costs), not one for every ping since.
    QVERIFY2(pinged.most <= 1024, qPrintable(QString::number(pinged.most)));

    // The socket reads again: the answer to a request sent after the pings comes after fewer pongs
    // than pings, and after one at least.
    stuck.send(wsFrame(0x81, "channel_list"));
    stuck.socket().setReadBufferSize(0);
    QByteArray stream;
    int pongs = 0;
    bool answered = false;
    QVERIFY(waitBusyUntil(
        [&] {
            stream += stuck.socket().readAll();
            takeFrames(stream, [&](QByteArrayView payload) {
                pongs += payload == "pong" ? 1 : 0;
                answered = answered || payload.contains("channels");
            });
            return answered;
        },
        30000));
    QVERIFY2(pongs > 0 && pongs < pinged.sent,
             qPrintable(QStringLiteral("%1 pongs for %2 pings").arg(pongs).arg(pinged.sent)));
}

void PushFloodTest::smallRepliesCountWhatTheyHold()
{
    // A reply to "channel_list" is 17 bytes and takes some 250 in the service: once the connection
    // is full, the cap is reached within about a thousand of them, where their bytes alone would
    // reach it after some 15,000.
    constexpr qint64 Cap = 256 * 1024;
    TestService service([](Config &config) { config.maxPushBacklogBytes = Cap; });
    RawConnection stuck(service.url());
    QVERIFY(signInWithoutReading(stuck, service));
    constexpr int Batch = 1000;
    const Flood asked = flood(stuck, service, wsFrame(0x81, "channel_list"), Batch,
                              [](const Flood &f) { return f.sentSinceStalled() < 8 * Batch; });
    qInfo() << "asked" << asked.sent << "stalled at" << asked.stalledAt << "most" << asked.most;
    QCOMPARE(service.service().pushHub().authenticatedCount(service.company().domain), 0);
    stuck.socket().setReadBufferSize(0);
    QVERIFY(stuck.waitClosed(5000));
    QVERIFY2(asked.sentSinceStalled() <= 2 * Batch, qPrintable(QString::number(asked.sentSinceStalled())));
}
