#pragma once

#include <chrono>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Watches every connection before the HTTP server reads from it:
//   - the bytes a connection sends between two of our replies (one request: clients do not
//     pipeline) may not exceed maxRequestBytes (413, then closed);
//   - the bytes of unfinished requests held across all connections may not exceed
//     maxBufferedBytes: a new request that would pass it gets 503 before it is buffered (one
//     under way goes on up to maxRequestBytes);
//   - a connection that sends nothing for idleTimeout, also in the middle of a request, is closed;
//   - at most maxConnections are open: at the cap a new one takes the place of the connection
//     idle the longest between requests, or is closed when there is none.
// Push sockets are counted but left alone once released.
class ConnectionGuard : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        qint64 maxRequestBytes;
        qint64 maxBufferedBytes;
        int maxConnections;
        std::chrono::milliseconds idleTimeout;
    };

    explicit ConnectionGuard(const Limits &limits, QObject *parent = nullptr);

    // Whether a new connection may be taken now, making room at the cap when it can.
    bool admit();
    // Must be called before the HTTP server connects to the socket, so this guard reads first.
    void watch(QTcpSocket *socket);
    // Stops watching, e.g. once the connection has become a WebSocket (it stays counted).
    void release(QTcpSocket *socket);

    int openConnections() const { return m_open; }
    qint64 bufferedBytes() const { return m_buffered; }
    void setMaxConnections(int max) { m_limits.maxConnections = max; }

private:
    struct Connection
    {
        qint64 received = 0; // since our last reply; -1 once refused
        QElapsedTimer quiet; // since it last sent or received anything
    };

    void onReadyRead(QTcpSocket *socket);
    void refuse(QTcpSocket *socket, Connection &connection, const QByteArray &reply);
    void forgetBytes(Connection &connection);
    void closeIdle();

    Limits m_limits;
    QHash<QTcpSocket *, Connection> m_watched;
    int m_open = 0;
    qint64 m_buffered = 0;
    QTimer m_idleSweep;
};
