#pragma once

#include <functional>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QObject>
#include <QUrl>

// One client that sends "/run" requests to a service one after another without blocking the test's
// event loop, and keeps the replies of those that were acknowledged. A request that gets no
// answer (its instance went away) stalls the stream until resume() names where to go on.
class WriteStream : public QObject
{
    Q_OBJECT

public:
    // The envelope of request n ({"action", "data"}).
    using Request = std::function<QJsonObject(int n)>;

    WriteStream(QUrl base, QByteArray token, int count, Request request);

    void start();
    // Goes on with the request after the one that got no answer, at base.
    void resume(const QUrl &base);
    // Sends no further request; the one under way still gets its answer.
    void stop() { m_count = m_next; }

    bool isDone() const { return m_next >= m_count && m_inFlight == 0; }
    bool isStalled() const { return m_stalled; }
    // The replies of the acknowledged requests (those answered without "error"), by n.
    const QHash<int, QJsonObject> &acknowledged() const { return m_acknowledged; }
    // Requests answered with an "error" (the service refused them, nothing of them is stored).
    int refused() const { return m_refused; }
    // How long each answered request took, in milliseconds, in the order they were answered.
    const QList<qint64> &durations() const { return m_durations; }

signals:
    void acknowledgedOne();

private:
    void sendNext();

    QNetworkAccessManager m_network;
    QUrl m_base;
    QByteArray m_token;
    int m_count;
    Request m_request;
    int m_next = 0;
    int m_inFlight = 0;
    bool m_stalled = false;
    int m_refused = 0;
    QHash<int, QJsonObject> m_acknowledged;
    QList<qint64> m_durations;
};
