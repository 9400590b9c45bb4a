#include "push_flood_test.h"

#include "ledger/work_timer.h"
#include "process_turns.h"
#include "push/push_hub.h"
#include "push/push_socket.h"
#include "push_flooder.h"
#include "raw_connection.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"
#include "wait_helpers.h"

#include <functional>
#include <linux/sockios.h>
#include <QCoreApplication>
#include <QRandomGenerator>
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
        // The service reads what has come, a turn of its loop at a time: what counts below is what
        // it did with the whole batch, however busy the machine (one turn alone left a loaded run
        // sending batches the service had not read yet).
        for (int turn = 0; turn < 2 * (batch / PushSocket::FramesPerTurn + 1); ++turn)
            QCoreApplication::processEvents();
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

// Frames read as fast as they come, as a test of what the service holds for a socket needs them.
void readUnpaced(Config &config)
{
    config.pushFramesPerSecond = 1e9;
    config.pushFramesPerSecondPerLogin = 1e9;
    config.pushFramesPerSecondPerCompany = 1e9;
}

} // namespace

void PushFloodTest::pingsWithoutReadingHoldOnePong()
{
    TestService service(readUnpaced);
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
    TestService service([](Config &config) {
        readUnpaced(config);
        config.maxPushBacklogBytes = Cap;
    });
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

void PushFloodTest::otherCompaniesGoOnBesideAFlood_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::newRow("ping") << QByteArray("ping");
    QTest::newRow("channel_list") << QByteArray("channel_list");
}

void PushFloodTest::otherCompaniesGoOnBesideAFlood()
{
    // A company's whole share of push sockets (eight, of two logins) sends payload without end and
    // reads nothing, while another company lists and writes. Each of its requests takes, of this
    // thread's own time (the service's event loop runs on it), at most half a second more than the
    // slowest of the same run's quiet ones, and the memory of the process grows by little.
    QFETCH(QByteArray, payload);
    constexpr int Sockets = 8;
    TestService service([](Config &config) {
        config.maxPushSocketsPerCompany = Sockets;
        config.maxPushSocketsPerLogin = Sockets / 2;
    });
    const TestService::Company &flooding = service.company();
    const TestService::Company second = service.createUser(flooding.domain, {QStringLiteral("manager")});
    const TestService::Company other = service.createCompany(QStringLiteral("Komşu İnşaat"));
    TestClient client(service.url(), other.token);
    int written = 0;
    const auto slowestOf = [&](int requests) {
        qint64 slowest = 0;
        for (int i = 0; i < requests; ++i) {
            const WorkTimer took;
            const TestClient::Reply reply =
                i % 5 == 4
                    ? client.run("record.new", recordNewData("task", {{"name", QString::number(++written)}}))
                    : client.run("collection.list", {{"collection", "task"}});
            slowest = std::max(slowest, took.ownElapsed());
            if (!reply.errorCode().isEmpty())
                return qint64(-1);
        }
        return slowest;
    };

    const qint64 quiet = slowestOf(20);
    QVERIFY(quiet >= 0);
    QList<QByteArray> tokens;
    for (int i = 0; i < Sockets; ++i)
        tokens << (i % 2 ? second.token : flooding.token);
    PushFlooder flood(quint16(service.url().port()), tokens, payload);
    const PushHub &hub = service.service().pushHub();
    QVERIFY(turnUntil(
        [&] { return flood.ready() == Sockets && hub.authenticatedCount(flooding.domain) == Sockets; }));
    const double before = residentMb();
    flood.start();
    // Until the connections are full, or for two seconds.
    turnUntil([&] { return flood.frames() >= 100000 || flood.finished() == Sockets; }, 2000);
    const qint64 flooded = slowestOf(20);
    const double grown = residentMb() - before;
    const qint64 frames = flood.frames();
    flood.stop();
    qInfo() << "slowest request quiet" << quiet << "ms, beside" << frames << "frames" << flooded << "ms;"
            << "memory grew" << grown << "MB";
    QVERIFY(flooded >= 0);
    QVERIFY2(flooded <= quiet + 500,
             qPrintable(QStringLiteral("%1 ms against %2 quiet").arg(flooded).arg(quiet)));
    // What the sockets may hold: a read buffer each and a pong, far below the backlog caps.
    QVERIFY2(grown < 64, qPrintable(QString::number(grown)));
}

void PushFloodTest::randomSocketsKeepTheRules()
{
    // Random steps over the push sockets of three companies: well-behaved sockets open, close, ping
    // and receive their company's writes; flooding sockets of a random company send "ping" or
    // "channel_list" without reading, start and stop. After every step: each well-behaved socket
    // answers a ping with its pong and has received every write of its company since it opened,
    // and no company holds more sockets or unsent bytes than its caps.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_SEED")
                             ? qEnvironmentVariableIntValue("CORVANA_SEED")
                             : QRandomGenerator::system()->generate();
    const int steps =
        qEnvironmentVariableIsSet("CORVANA_STEPS") ? qEnvironmentVariableIntValue("CORVANA_STEPS") : 40;
    qInfo() << "seed" << seed << "steps" << steps << "(CORVANA_SEED and CORVANA_STEPS replay it)";
    QRandomGenerator random(seed);
    constexpr int SocketsPerCompany = 6;
    TestService service([](Config &config) {
        config.maxPushSocketsPerCompany = SocketsPerCompany;
        config.maxPushBacklogBytesPerCompany = 4 * 1024 * 1024;
    });
    const PushHub &hub = service.service().pushHub();
    QList<TestService::Company> companies{service.company()};
    for (int i = 1; i < 3; ++i)
        companies << service.createCompany(QStringLiteral("Şirket %1").arg(i));

    struct Client
    {
        int company;
        std::unique_ptr<TestSocket> socket;
    };
    std::vector<Client> clients;
    struct Flood
    {
        int company;
        std::unique_ptr<PushFlooder> flooder;
        int sockets;
    };
    std::vector<Flood> floods;
    // The sockets a company has opened, well-behaved or flooding (some closed by the service maybe).
    const auto opened = [&](int company) {
        int count = 0;
        for (const Client &client : clients)
            count += client.company == company ? 1 : 0;
        for (const Flood &flood : floods)
            count += flood.company == company ? flood.sockets : 0;
        return count;
    };
    int written = 0;
    for (int step = 0; step < steps; ++step) {
        const QString context = QStringLiteral("seed %1, step %2").arg(seed).arg(step);
        const int company = int(random.bounded(3));
        switch (random.bounded(5)) {
        case 0: { // a well-behaved socket opens, when its company has room
            if (opened(company) >= SocketsPerCompany)
                break;
            auto socket = std::make_unique<TestSocket>(service.url());
            QVERIFY2(socket->authenticate(companies[company].token, 15000), qPrintable(context));
            clients.push_back({company, std::move(socket)});
            break;
        }
        case 1: // one closes
            if (!clients.empty())
                clients.erase(clients.begin() + random.bounded(int(clients.size())));
            break;
        case 2: { // a flood starts from the company's sockets, or the newest stops
            if (!floods.empty() && random.bounded(2) == 0) {
                floods.erase(floods.begin() + random.bounded(int(floods.size())));
                break;
            }
            const int room = SocketsPerCompany - opened(company);
            if (room <= 0)
                break;
            const QList<QByteArray> tokens(1 + int(random.bounded(room)), companies[company].token);
            floods.push_back({company,
                              std::make_unique<PushFlooder>(quint16(service.url().port()), tokens,
                                                            random.bounded(2) ? "ping" : "channel_list"),
                              int(tokens.size())});
            PushFlooder &flood = *floods.back().flooder;
            QVERIFY2(turnUntil([&] { return flood.ready() == tokens.size(); }), qPrintable(context));
            flood.start();
            break;
        }
        default: { // a company writes: each of its well-behaved sockets receives it
            TestClient writer(service.url(), companies[company].token);
            const QString name = QStringLiteral("kayit-%1").arg(++written);
            QCOMPARE(writer.run("record.new", recordNewData("task", {{"name", name}})).errorCode(),
                     QString());
            for (Client &client : clients) {
                if (client.company == company)
                    QVERIFY2(client.socket->skipPast(name, 15000), qPrintable(context));
            }
        }
        }
        QTest::qWait(int(random.bounded(200)));

        // The rules. The service lets go of the sockets closed (and holds no others).
        QVERIFY2(turnUntil([&] {
                     for (int c = 0; c < int(companies.size()); ++c) {
                         if (hub.authenticatedCount(companies[c].domain) > opened(c))
                             return false;
                     }
                     return true;
                 }),
                 qPrintable(context));
        for (Client &client : clients)
            QVERIFY2(client.socket->takeUntilPong(15000).has_value(), qPrintable(context));
        for (const TestService::Company &each : companies) {
            QVERIFY2(hub.authenticatedCount(each.domain) <= SocketsPerCompany, qPrintable(context));
            QVERIFY2(hub.backlogBytes(each.domain) <= 4 * 1024 * 1024, qPrintable(context));
        }
    }
    floods.clear();
    clients.clear();
}
