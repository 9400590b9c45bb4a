/*
 * Test waits that keep Qt's event loop turning, plus helpers that point the program's service
 * address or push channel timings at values tests need.
 */
#include "wait_helpers.h"

#include "server/push_channel.h"
#include "server/server.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTcpServer>
#include <QTest>
#include <QTimer>

bool waitUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(20);
    // Checked once more after the loop, so a condition that became true during the last pause
    // counts.
    return condition();
}

bool waitBusyUntil(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QTimer tick; // wakes the loop now and then, so that the deadline is seen
    tick.start(20);
    while (!condition()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // Deletes objects queued with deleteLater, which processEvents leaves pending here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

void cutOffService()
{
    // A loopback port that was free a moment ago: nothing answers there.
    QTcpServer probe;
    // The system picks the port; it is read, then closed, so nothing listens there.
    probe.listen(QHostAddress::LocalHost);
    const quint16 port = probe.serverPort();
    probe.close();
    QString error;
    Server::setServiceAddress(
        *ServiceAddress::fromUrl(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)), &error));
}

QuickReconnection::QuickReconnection()
{
    using namespace std::chrono_literals;
    // Keeps the ping interval and sets the first and longest reconnect delays; the destructor puts
    // back the defaults.
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 300ms);
}

QuickReconnection::~QuickReconnection()
{
    socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                               PushChannel::kLongestReconnectDelay);
}
