// Another company's median reply on one of two instances sharing a PostgreSQL database, quiet and
// while one company (a) fills push sockets and writes to them, (b) trickles request bodies without
// a token from one address, (c) writes heavy ledger entries through both instances, holding its
// company's lock on the other one most of the time. Side by side in one run; each loaded median
// should stay within 3x of quiet.

#include "bench_timing.h"
#include "request_loop.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <functional>
#include <memory>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <vector>

namespace {

constexpr int Samples = 100;
constexpr qint64 MeasureMs = 4000;
constexpr int PushSockets = 300;
constexpr int Trickles = 400;
constexpr int Writers = 4;

// At least Samples requests, and for at least MeasureMs.
double medianMs(TestClient &client)
{
    return medianOver(Samples, MeasureMs, [&] {
        if (client.run("collection.list", {{"collection", "task"}}).status != 200)
            qFatal("a measured request failed");
    });
}

QJsonObject taskWrite(int n)
{
    return {{"action", "record.new"},
            {"data", QJsonObject{{"collection", "task"},
                                 {"record", QJsonObject{{"name", n}, {"note", QString(50 * 1024, u'x')}}}}}};
}

// A ledger entry on each of 200 days at once: one request that holds the company's lock a while.
QJsonObject heavyLedgerWrite(int n)
{
    QJsonArray dates;
    for (int day = 0; day < 200; ++day)
        dates.append(qint64(1767225600000) + qint64(day) * 86400000 + n);
    return {{"action", "record.new"},
            {"data", QJsonObject{{"collection", "ledger"},
                                 {"record", QJsonObject{{"_from", "accounts/main"},
                                                        {"_to", "accounts/bank"},
                                                        {"value", 12.5},
                                                        {"currency", "TRY"},
                                                        {"tags", QJsonArray{"payment"}}}},
                                 {"date", dates}}}};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvana.*.info=false"));
    qputenv("CORVANA_TEST_STORE", "postgresql");
    const auto relaxed = [](Config &config) {
        config.publicRequestsPerMinute = 1000000;
        config.userRequestsPerMinute = 1000000;
        config.maxPushSocketsPerCompany = PushSockets;
    };
    TestService first(relaxed);
    TestService second([&](Config &config) {
        relaxed(config);
        config.database = first.database();
    });
    const TestService::Company busy = first.createCompany(QStringLiteral("Meşgul İnşaat"));
    for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
        first.seed(busy.domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
    TestClient measured(first.url(), first.token());
    const double quietMs = medianMs(measured);

    // (a) push sockets of the busy company, and writes that push to every one of them. The sockets'
    // client reads them on a thread of its own: what it spends reading is not the service's.
    double socketsMs = 0;
    {
        QList<QByteArray> tokens;
        for (int i = 0; i < PushSockets; ++i)
            tokens.append(first.createUser(busy.domain, {"admin"}).token);
        QThread clientThread;
        QObject clientSide;
        clientSide.moveToThread(&clientThread);
        clientThread.start();
        std::vector<std::unique_ptr<TestSocket>> sockets;
        std::atomic<int> opened = 0;
        QMetaObject::invokeMethod(&clientSide, [&] {
            for (const QByteArray &token : std::as_const(tokens)) {
                sockets.push_back(std::make_unique<TestSocket>(first.url()));
                sockets.back()->authenticate(token);
                ++opened;
            }
        });
        while (opened < PushSockets)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        RequestLoop writer(first.url(), busy.token, &taskWrite);
        writer.start();
        socketsMs = medianMs(measured);
        writer.stop();
        std::atomic<bool> closed = false;
        QMetaObject::invokeMethod(&clientSide, [&] {
            sockets.clear();
            closed = true;
        });
        while (!closed)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        clientThread.quit();
        clientThread.wait();
    }

    // (b) bodies trickled without a token from one address, a byte now and then on each
    double trickleMs = 0;
    {
        std::vector<std::unique_ptr<QTcpSocket>> trickles;
        for (int i = 0; i < Trickles; ++i) {
            trickles.push_back(std::make_unique<QTcpSocket>());
            trickles.back()->bind(QHostAddress(QStringLiteral("127.0.0.2")));
            trickles.back()->connectToHost(QHostAddress::LocalHost, quint16(first.url().port()));
            trickles.back()->write(
                "POST /run HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                "Content-Length: 65000\r\n\r\n" +
                QByteArray(4000, ' '));
            QCoreApplication::processEvents();
        }
        QTimer drip;
        int next = 0;
        QObject::connect(&drip, &QTimer::timeout, [&] {
            for (int i = 0; i < 20; ++i)
                trickles[std::size_t(next++ % Trickles)]->write(" ");
        });
        drip.start(5);
        trickleMs = medianMs(measured);
    }

    // (c) heavy balance writes of the busy company through both instances
    double lockMs = 0;
    int heavy = 0;
    {
        std::vector<std::unique_ptr<RequestLoop>> writers;
        for (int i = 0; i < Writers; ++i) {
            writers.push_back(
                std::make_unique<RequestLoop>(i == 0 ? first.url() : second.url(), busy.token, &heavyLedgerWrite));
            writers.back()->start();
        }
        lockMs = medianMs(measured);
        for (const auto &writer : writers) {
            writer->stop();
            heavy += writer->done();
        }
    }

    std::printf(
        "Another company's median reply on the first of two instances (collection.list, %.0f s each):\n",
        MeasureMs / 1000.0);
    std::printf("  quiet:                                                  %8.2f ms\n", quietMs);
    std::printf("  (a) %d push sockets of one company, written to:        %8.2f ms  (%.1fx quiet)\n",
                PushSockets, socketsMs, socketsMs / quietMs);
    std::printf("  (b) %d bodies trickled without a token from one address: %8.2f ms  (%.1fx quiet)\n",
                Trickles, trickleMs, trickleMs / quietMs);
    std::printf(
        "  (c) heavy ledger writes through both instances:         %8.2f ms  (%.1fx quiet, %d writes)\n",
        lockMs, lockMs / quietMs, heavy);
    return 0;
}
