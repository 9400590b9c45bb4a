#pragma once

#include <QAbstractHttpServer>

#include <functional>

class ConnectionGuard;
class Service;

// The one port of the service: POST "/run" for actions, "/ws" upgrades for the push hub.
class HttpEndpoint : public QAbstractHttpServer
{
    Q_OBJECT

public:
    HttpEndpoint(Service &service, QObject *parent = nullptr);

    // Listens on the configured address (with TLS when configured).
    bool listen(QString *error);
    quint16 port() const { return m_port; }
    int openConnections() const;
    qint64 bufferedRequestBytes() const;

protected:
    bool handleRequest(const QHttpServerRequest &request, QTcpSocket *socket) override;
    void missingHandler(const QHttpServerRequest &request, QTcpSocket *socket) override;

private:
    QTcpServer *makeTcpServer(QString *error);
    // Hands a push connection to the push hub.
    std::function<void(QTcpSocket *)> takePush();

    Service &m_service;
    ConnectionGuard *m_guard;
    quint16 m_port = 0;
};
