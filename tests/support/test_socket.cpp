/*
 * Wraps a QWebSocket for tests. The constructor wires the socket's signals so that text frames
 * queue in m_frames, pongs to timed pings are matched against m_pingsDue, and a disconnect sets
 * m_closed. Every wait goes through waitFor, which turns the event loop in 5 ms steps, so frames
 * arrive only while some method waits. startPinging must come before any pong is timed, since it
 * creates m_clock.
 */
#include "test_socket.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

TestSocket::TestSocket(const QUrl &base, const QString &path)
{
    m_url = base;
    // https becomes wss; any other scheme, http included, becomes ws.
    m_url.setScheme(base.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    m_url.setPath(path);
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived, [this](const QString &m) {
        // A pong while pings are awaited answers the oldest one, timed from that ping's due time.
        // Any other frame, or a pong with none awaited (as takeUntilPong expects), is queued.
        if (m == u"pong" && !m_pingsDue.isEmpty())
            m_longestPongWait = std::max(m_longestPongWait, m_clock->ownElapsed() - m_pingsDue.takeFirst());
        else
            m_frames << m;
    });
    m_pinger.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_pinger, &QTimer::timeout, [this] { onPingDue(); });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { m_closed = true; });
}

TestSocket::~TestSocket()
{
    // Drops the connections first, so the signals that abort emits do not reach the lambdas of an
    // object being destroyed.
    m_socket.disconnect();
    m_socket.abort();
}

void TestSocket::trust(const QSslCertificate &certificate)
{
    QSslConfiguration ssl = m_socket.sslConfiguration();
    ssl.addCaCertificate(certificate);
    m_socket.setSslConfiguration(ssl);
}

bool TestSocket::open(int timeoutMs)
{
    m_socket.open(m_url);
    // Stops early on a close, then reports false unless the socket is connected.
    return waitFor([this] { return isOpen() || m_closed; }, timeoutMs) && isOpen();
}

bool TestSocket::authenticate(const QByteArray &token, int timeoutMs)
{
    if (!open(timeoutMs))
        return false;
    send(QString::fromUtf8(
        QJsonDocument(QJsonArray{"jwt", QString::fromUtf8(token)}).toJson(QJsonDocument::Compact)));
    send(QStringLiteral("channel_list"));
    // The answer to channel_list must be a JSON object; a timeout gives an empty text and so
    // false.
    return next(timeoutMs).startsWith(u'{');
}

QString TestSocket::next(int timeoutMs)
{
    if (!waitFor([this] { return !m_frames.isEmpty() || m_closed; }, timeoutMs) || m_frames.isEmpty())
        return {};
    return m_frames.takeFirst();
}

bool TestSocket::skipPast(const QString &text, int timeoutMs)
{
    for (QString frame = next(timeoutMs); !frame.isEmpty(); frame = next(timeoutMs)) {
        if (frame.contains(text))
            return true;
    }
    return false;
}

std::optional<QStringList> TestSocket::takeUntilPong(int timeoutMs)
{
    send(QStringLiteral("ping"));
    if (!waitFor([this] { return m_frames.contains(QStringLiteral("pong")) || m_closed; }, timeoutMs) ||
        !m_frames.contains(QStringLiteral("pong")))
        return std::nullopt;
    QStringList taken;
    // The wait above proves a pong is queued, so the loop ends on it; the pong is removed and
    // later frames stay queued.
    for (QString frame = m_frames.takeFirst(); frame != u"pong"; frame = m_frames.takeFirst())
        taken << frame;
    return taken;
}

bool TestSocket::staysQuiet(int ms)
{
    return !waitFor([this] { return !m_frames.isEmpty(); }, ms);
}

bool TestSocket::waitClosed(int timeoutMs)
{
    return waitFor([this] { return m_closed; }, timeoutMs);
}

bool TestSocket::waitFor(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(5);
    }
    return true;
}

void TestSocket::startPinging(int intervalMs)
{
    m_clock.emplace();
    m_longestPongWait = 0;
    m_pingsDue.clear();
    m_nextPingDue = intervalMs;
    m_pinger.start(intervalMs);
}

void TestSocket::onPingDue()
{
    // Pings that fell due while the timer could not fire are one ping, due at the first of them.
    const qint64 interval = m_pinger.interval();
    const qint64 now = m_clock->ownElapsed();
    m_pingsDue.append(std::min(m_nextPingDue, now));
    send(QStringLiteral("ping"));
    // Example with interval 100: a timeout at 357 while 200 was due queues due time 200, and the
    // next due time is max(300, 357 - 57 + 100) = 400, so the ping due at 300 merges into this
    // one.
    m_nextPingDue = std::max(m_nextPingDue + interval, now - now % interval + interval);
}

qint64 TestSocket::stopPinging()
{
    m_pinger.stop();
    if (!m_pingsDue.isEmpty())
        m_longestPongWait = std::max(m_longestPongWait, m_clock->ownElapsed() - m_pingsDue.first());
    m_pingsDue.clear();
    return m_longestPongWait;
}
