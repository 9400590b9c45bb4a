#pragma once

#include <QHash>
#include <QObject>

class QTcpSocket;

// Refuses oversized requests while they arrive, before the HTTP server buffers them: the bytes
// a connection sends between two of our replies may not exceed the limit. (Clients do not
// pipeline, so that span is one request.) A connection over the limit gets 413 and is closed.
class BodyLimitGuard : public QObject
{
    Q_OBJECT

public:
    BodyLimitGuard(qint64 limit, QObject *parent = nullptr) : QObject(parent), m_limit(limit) {}

    // Must be called before the HTTP server connects to the socket, so this guard reads first.
    void watch(QTcpSocket *socket);
    // Stops watching, e.g. once the connection has become a WebSocket.
    void release(QTcpSocket *socket);

    static QByteArray payloadTooLargeReply();

private:
    qint64 m_limit;
    QHash<QTcpSocket *, qint64> m_received;
};
