#pragma once

#include <chrono>
#include <functional>
#include <QElapsedTimer>
#include <QHash>
#include <QObject>
#include <QTimer>

class QTcpSocket;

// Watches every connection, HTTP and push alike, from before the HTTP server reads from it:
//   - the bytes a connection sends between two of our replies (one request: clients do not
//     pipeline) may not exceed maxRequestBytes (413, then closed);
//   - a request's header is read here first: one without a valid token that declares a body
//     above maxPublicBodyBytes is refused at once ("unauthorized"), and so is one whose body grows
//     past that without declaring its length;
//   - the bytes of unfinished requests held by one client address may not exceed
//     maxBufferedBytesPerClient (503, then closed); across all connections a new request that
//     would pass maxBufferedBytes gets 503 before it is buffered (one under way goes on), unless
//     its client holds less than its share (the bound divided among the clients holding bytes);
//   - a connection that sends nothing for idleTimeout, also in the middle of a request, is
//     closed, and so is one whose request, after idleTimeout, has come slower than
//     minBytesPerSecond; one that has not signed in (sent no request with a valid token) is
//     closed once it has waited signInTimeout for a request;
//   - at most maxConnections are open: at the cap the connections that have not signed in give
//     way first (plain ones and push sockets without an accepted token), the oldest first, so that
//     a newcomer has its time to sign in, and one whose request waits for our answer last; then the
//     signed-in plain ones: of them, the client address holding the most gives up the one quiet
//     the longest. A signed-in push socket never gives way here (its login's and company's caps,
//     and their part of the cap, bound those), so a crowd at the address of an office does not
//     cost the office its pushes.
// Push connections are counted; the push hub reads them and closes those that go quiet.
class ConnectionGuard : public QObject
{
    Q_OBJECT

public:
    struct Limits
    {
        qint64 maxRequestBytes;
        qint64 maxBufferedBytes;
        qint64 maxBufferedBytesPerClient;
        qint64 maxPublicBodyBytes;
        qint64 minBytesPerSecond;
        int maxConnections;
        std::chrono::milliseconds idleTimeout;
        std::chrono::milliseconds signInTimeout;
    };
    // Whether the value of an Authorization header is a valid sign-in token.
    using TokenCheck = std::function<bool(const QByteArray &authorization)>;

    ConnectionGuard(const Limits &limits, TokenCheck tokenCheck, QObject *parent = nullptr);

    // Whether a new connection may be taken now, making room at the cap when it can.
    bool admit();
    // Must be called before the HTTP server connects to the socket, so this guard reads first.
    void watch(QTcpSocket *socket);
    // The connection has become a push socket: it stays counted, its bytes are not read here;
    // signedIn tells whether its token has been accepted.
    void divert(QTcpSocket *socket, std::function<bool()> signedIn);
    // A push connection made progress (a whole frame came in).
    void heard(QTcpSocket *socket);

    int openConnections() const { return m_open; }
    qint64 bufferedBytes() const { return m_buffered; }
    void setMaxConnections(int max) { m_limits.maxConnections = max; }

private:
    struct Connection
    {
        QString client;      // the peer's address
        qint64 arrival = 0;  // its place in the order the connections came in
        bool push = false;   // read by the push hub
        std::function<bool()> pushSignedIn;
        bool signedIn = false; // a plain one that has sent a request with a valid token
        qint64 received = 0; // since our last reply; -1 once refused
        qint64 reserved = 0; // bytes of the current request counted in the buffers
        qint64 headerBytes = -1; // once the header has been read
        qint64 expected = -1;    // the whole request's length, once known
        QByteArray head;         // the header while it comes in
        bool tokenless = false;
        QElapsedTimer quiet;   // since it last sent or received anything
        QElapsedTimer started; // since the first byte of its current request
    };

    // The connection that gives way at the cap, if any may.
    QTcpSocket *yielding() const;
    void onReadyRead(QTcpSocket *socket);
    // Reads the header (once whole) of the connection's request; false when it was refused.
    bool readHead(QTcpSocket *socket, Connection &connection, const QByteArray &arrived);
    // Counts the bytes the request holds; false (and 503) when that passes a bound.
    bool hold(QTcpSocket *socket, Connection &connection, bool fresh);
    void refuse(QTcpSocket *socket, Connection &connection, const QByteArray &reply);
    void forgetBytes(Connection &connection);
    void forget(QTcpSocket *socket);
    void sweep();

    Limits m_limits;
    TokenCheck m_tokenCheck;
    QHash<QTcpSocket *, Connection> m_watched;
    QHash<QString, qint64> m_bufferedOf; // by client address
    int m_open = 0;
    qint64 m_arrivals = 0;
    qint64 m_buffered = 0;
    QTimer m_sweep;
};
