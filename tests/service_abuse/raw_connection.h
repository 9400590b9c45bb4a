#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QTcpSocket>
#include <QUrl>

// A plain TCP connection to the service that writes whatever bytes a test gives it, from a
// chosen loopback address, and reads raw answers: for requests no well-behaved client sends.
class RawConnection
{
public:
    explicit RawConnection(const QUrl &service, const QHostAddress &from = QHostAddress::LocalHost);

    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }
    void send(const QByteArray &bytes);
    // A POST to "/run" with the given headers (each "Name: value") and body.
    void post(const QByteArray &body, const QByteArray &contentType = "application/json",
              const QByteArray &token = {}, qint64 declaredLength = -1);
    // Everything received until a whole HTTP reply is there (or timeoutMs passed).
    QByteArray reply(int timeoutMs = 5000);
    // The reply's body, for a reply() that holds one.
    static QByteArray bodyOf(const QByteArray &reply);
    // True once the service has closed the connection (waiting up to timeoutMs).
    bool waitClosed(int timeoutMs);
    // Everything received until the service closed the connection; fails the running test when it
    // is still open after timeoutMs.
    QByteArray receivedUntilClosed(int timeoutMs = 5000);
    QTcpSocket &socket() { return m_socket; }

private:
    QTcpSocket m_socket;
    QByteArray m_received;
};

// A client WebSocket frame: first is the FIN, reserved and opcode byte (0x81: a whole text frame);
// masked as clients must unless told otherwise.
QByteArray wsFrame(quint8 first, const QByteArray &payload, bool masked = true);
// Upgrades connection to a WebSocket on "/ws"; true when the service switched protocols.
bool upgradeToPush(RawConnection &connection);
// The sign-in message of a push socket: ["jwt", token].
QByteArray jwtMessage(const QByteArray &token);
