#include "test_socket.h"

#include <QDeadlineTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

TestSocket::TestSocket(const QUrl &base, const QString &path)
{
    m_url = base;
    m_url.setScheme(base.scheme() == u"https" ? QStringLiteral("wss") : QStringLiteral("ws"));
    m_url.setPath(path);
    QObject::connect(&m_socket, &QWebSocket::textMessageReceived,
                     [this](const QString &m) { m_frames << m; });
    QObject::connect(&m_socket, &QWebSocket::disconnected, [this] { m_closed = true; });
}

TestSocket::~TestSocket()
{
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
    return waitFor([this] { return isOpen() || m_closed; }, timeoutMs) && isOpen();
}

bool TestSocket::authenticate(const QByteArray &token, int timeoutMs)
{
    if (!open(timeoutMs))
        return false;
    send(QString::fromUtf8(
        QJsonDocument(QJsonArray{"jwt", QString::fromUtf8(token)}).toJson(QJsonDocument::Compact)));
    send(QStringLiteral("channel_list"));
    return next(timeoutMs).startsWith(u'{');
}

QString TestSocket::next(int timeoutMs)
{
    if (!waitFor([this] { return !m_frames.isEmpty(); }, timeoutMs))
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
