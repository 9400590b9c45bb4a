/*
 * Runs the service's HTTP listener, plain or TLS depending on the config, and registers every
 * socket with a BodyLimitGuard before any request is parsed. handleRequest dispatches by path: a
 * WebSocket upgrade on "/ws" reaches the push hub through the newWebSocketConnection signal,
 * "/run" takes POSTed bodies to Service::run, and other paths go to registered routes. Answering
 * false leaves the request to missingHandler, which writes a 404. The port is known only after
 * listen has succeeded.
 */
#include "http_endpoint.h"

#include "body_limit_guard.h"
#include "push_hub.h"
#include "service.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>

namespace {

// Hands every new connection to the guard before the HTTP server sees it.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(BodyLimitGuard &guard) : m_guard(guard) {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        // Parented to the server, so an accepted socket is deleted along with it.
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        // The guard watches the socket before the HTTP server can read from it.
        m_guard.watch(socket);
        addPendingConnection(socket);
    }

private:
    BodyLimitGuard &m_guard;
};

bool isWebSocketUpgrade(const QHttpServerRequest &request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

} // namespace

HttpEndpoint::HttpEndpoint(Service &service, QObject *parent)
    : QAbstractHttpServer(parent), m_service(service),
      m_guard(new BodyLimitGuard(service.config().maxBodyBytes, this))
{
    connect(this, &QAbstractHttpServer::newWebSocketConnection, this, [this] {
        // Several upgrades may be pending at one signal, so all of them are handed over.
        while (hasPendingWebSocketConnections())
            m_service.pushHub().adopt(nextPendingWebSocketConnection());
    });
}

bool HttpEndpoint::listen(QString *error)
{
    QTcpServer *server = makeTcpServer(error);
    if (!server)
        return false;
    if (!server->listen(m_service.config().host, m_service.config().port)) {
        *error = server->errorString();
        delete server;
        return false;
    }
    // With a configured port of 0 the system picks the port, and this records the real one.
    m_port = server->serverPort();
    bind(server);
    return true;
}

QTcpServer *HttpEndpoint::makeTcpServer(QString *error)
{
    const Config &config = m_service.config();
    if (!config.usesTls())
        return new GuardedTcpServer(*m_guard);

    QFile certFile(config.tlsCert);
    QFile keyFile(config.tlsKey);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the TLS certificate or key");
        return nullptr;
    }
    const QSslCertificate certificate(&certFile, QSsl::Pem);
    const QByteArray keyPem = keyFile.readAll();
    // The key PEM is tried as RSA first and then as EC.
    QSslKey key(keyPem, QSsl::Rsa);
    if (key.isNull())
        key = QSslKey(keyPem, QSsl::Ec);
    if (certificate.isNull() || key.isNull()) {
        *error = QStringLiteral("the TLS certificate or key is not valid PEM");
        return nullptr;
    }
    QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
    ssl.setLocalCertificate(certificate);
    ssl.setPrivateKey(key);
    auto *server = new QSslServer;
    server->setSslConfiguration(ssl);
    // QSslServer makes its own sockets, so the guard takes each one when its handshake starts.
    connect(server, &QSslServer::startedEncryptionHandshake, m_guard,
            [this](QSslSocket *socket) { m_guard->watch(socket); });
    return server;
}

bool HttpEndpoint::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    if (isWebSocketUpgrade(request)) {
        // An upgrade on any other path answers false, which ends in a 404.
        if (path != u"/ws")
            return false;
        // Accepting an upgrade means answering true without writing anything.
        m_guard->release(socket);
        return true;
    }
    if (path != u"/run") {
        const RouteHandler *route = m_service.actions().route(path);
        if (!route)
            return false;
        QHttpServerResponder responder = makeResponder(request, socket);
        (*route)(m_service, request, responder);
        return true;
    }
    QHttpServerResponder responder = makeResponder(request, socket);
    if (request.method() != QHttpServerRequest::Method::Post) {
        responder.write(QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    // The same maxBodyBytes limit is checked again on the parsed body before it reaches the
    // service.
    if (request.body().size() > m_service.config().maxBodyBytes) {
        responder.write(QHttpServerResponder::StatusCode::PayloadTooLarge);
        return true;
    }
    const QByteArray reply = m_service.run(request.body(), request.value("authorization"),
                                           request.remoteAddress(), request.value("content-type"));
    responder.write(reply, "application/json");
    return true;
}

void HttpEndpoint::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
