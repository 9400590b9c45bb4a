#include "protocol/http_endpoint.h"

#include "protocol/connection_guard.h"
#include "push/push_hub.h"
#include "push/push_socket.h"
#include "service.h"

#include <QFile>
#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QLoggingCategory>
#include <QPointer>
#include <QSslKey>
#include <QSslServer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <limits>
#include <sys/resource.h>
#include <unistd.h>

namespace {

Q_LOGGING_CATEGORY(lcEndpoint, "corvana.service.endpoint")

// How long accepting rests after the system refused a connection (out of descriptors).
constexpr auto AcceptPause = std::chrono::milliseconds(200);
// Descriptors kept for the store, files and logs when the connections are capped.
constexpr int ReservedDescriptors = 64;

// Raises the open-files limit of the process to its hard limit and answers the new limit.
int raiseOpenFilesLimit()
{
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return 1024;
    if (limit.rlim_cur < limit.rlim_max) {
        rlimit raised = limit;
        raised.rlim_cur = limit.rlim_max;
        if (setrlimit(RLIMIT_NOFILE, &raised) == 0)
            limit = raised;
    }
    return int(std::min<rlim_t>(limit.rlim_cur, std::numeric_limits<int>::max()));
}

// When the system refuses a connection (no descriptors left), accepting rests a moment instead
// of being retried at once in a loop, or stopping for good.
void pauseOnAcceptErrors(QTcpServer *server)
{
    QObject::connect(server, &QTcpServer::acceptError, server, [server](QAbstractSocket::SocketError error) {
        qCWarning(lcEndpoint) << "cannot accept a connection:" << error;
        server->pauseAccepting();
        QTimer::singleShot(AcceptPause, server, [server] { server->resumeAccepting(); });
    });
}

QByteArray jsonReply(const QByteArray &body)
{
    return QByteArrayLiteral("HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: ") +
           QByteArray::number(body.size()) + QByteArrayLiteral("\r\n\r\n") + body;
}

QByteArray statusText(int status)
{
    switch (status) {
    case 200:
        return "OK";
    case 404:
        return "Not Found";
    case 405:
        return "Method Not Allowed";
    case 503:
        return "Service Unavailable";
    default:
        return "Internal Server Error";
    }
}

QByteArray routeReply(const RouteReply &reply)
{
    QByteArray text =
        "HTTP/1.1 " + QByteArray::number(reply.status) + ' ' + statusText(reply.status) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        text += name + ": " + value + "\r\n";
    return text + "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n\r\n" + reply.body;
}

// Takes a push connection away from the HTTP server.
using PushTaker = std::function<void(QTcpSocket *)>;

// Push connections are read by the push hub's own sockets, not by the HTTP server (which hands
// upgrades to a WebSocket layer that does not hold clients to the protocol). The first bytes of a
// connection decide, before the guard or the HTTP server has read them; a client whose first
// packet is shorter than a request line's start is served by the HTTP server, which refuses the
// upgrade, and connects again.
void divertPushConnection(QTcpSocket *socket, const PushTaker &take)
{
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(socket, &QTcpSocket::readyRead, socket, [socket, take, once] {
        QObject::disconnect(*once);
        if (!PushSocket::isPushRequest(socket->peek(PushSocket::RequestStartBytes)))
            return;
        // Neither the guard nor the HTTP server reads from it any more.
        QObject::disconnect(socket, &QTcpSocket::readyRead, nullptr, nullptr);
        take(socket);
    });
}

// Hands every new connection to the guard before the HTTP server sees it.
class GuardedTcpServer : public QTcpServer
{
public:
    GuardedTcpServer(ConnectionGuard &guard, PushTaker takePush)
        : m_guard(guard), m_takePush(std::move(takePush))
    {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!m_guard.admit()) {
            ::close(int(descriptor));
            return;
        }
        auto *socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        divertPushConnection(socket, m_takePush);
        m_guard.watch(socket);
        addPendingConnection(socket);
    }

private:
    ConnectionGuard &m_guard;
    PushTaker m_takePush;
};

// The same over TLS: the guard admits a connection before its handshake and watches it from the
// start, so a handshake that stalls is closed as idle and counts against the cap.
class GuardedSslServer : public QSslServer
{
public:
    GuardedSslServer(ConnectionGuard &guard, PushTaker takePush)
        : m_guard(guard), m_takePush(std::move(takePush))
    {}

protected:
    void incomingConnection(qintptr descriptor) override
    {
        if (!m_guard.admit()) {
            ::close(int(descriptor));
            return;
        }
        auto *socket = new QSslSocket(this);
        socket->setSslConfiguration(sslConfiguration());
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        divertPushConnection(socket, m_takePush);
        m_guard.watch(socket);
        // Until its handshake is done the socket is ours: one that fails or is closed goes.
        const auto unfinished =
            connect(socket, &QAbstractSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QSslSocket::encrypted, this, [this, socket, unfinished] {
            disconnect(unfinished);
            addPendingConnection(socket);
        });
        socket->startServerEncryption();
    }

private:
    ConnectionGuard &m_guard;
    PushTaker m_takePush;
};

bool isWebSocketUpgrade(const QHttpServerRequest &request)
{
    return request.value("upgrade").compare("websocket", Qt::CaseInsensitive) == 0;
}

} // namespace

HttpEndpoint::HttpEndpoint(Service &service, QObject *parent)
    : QAbstractHttpServer(parent), m_service(service)
{
    const Config &config = service.config();
    m_guard = new ConnectionGuard(
        {config.maxBodyBytes, config.maxBufferedBytes, config.maxBufferedBytesPerClient,
         config.maxPublicBodyBytes, config.minRequestBytesPerSecond, config.maxConnections,
         config.idleTimeout, config.socketAuthTimeout},
        [&service](const QByteArray &authorization) {
            return service.tokens().verify(authorization).has_value();
        },
        this);
}

bool HttpEndpoint::listen(QString *error)
{
    QTcpServer *server = makeTcpServer(error);
    if (!server)
        return false;
    const int cap =
        std::min(m_service.config().maxConnections, std::max(1, raiseOpenFilesLimit() - ReservedDescriptors));
    m_guard->setMaxConnections(cap);
    m_service.pushHub().setConnectionCap(cap);
    pauseOnAcceptErrors(server);
    if (!server->listen(m_service.config().host, m_service.config().port)) {
        *error = server->errorString();
        delete server;
        return false;
    }
    m_port = server->serverPort();
    bind(server);
    return true;
}

std::function<void(QTcpSocket *)> HttpEndpoint::takePush()
{
    return [this](QTcpSocket *socket) {
        // A closed push socket whose peer takes nothing goes after as long as an idle connection.
        const Config &config = m_service.config();
        auto *push = new PushSocket(socket, config.maxFrameBytes, config.idleTimeout);
        m_guard->divert(socket, [push = QPointer<PushSocket>(push)] { return push && push->isSignedIn(); });
        connect(push, &PushSocket::heard, m_guard, [guard = m_guard, socket] { guard->heard(socket); });
        m_service.pushHub().adopt(push);
    };
}

QTcpServer *HttpEndpoint::makeTcpServer(QString *error)
{
    const Config &config = m_service.config();
    if (!config.usesTls())
        return new GuardedTcpServer(*m_guard, takePush());

    QFile certFile(config.tlsCert);
    QFile keyFile(config.tlsKey);
    if (!certFile.open(QIODevice::ReadOnly) || !keyFile.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read the TLS certificate or key");
        return nullptr;
    }
    const QSslCertificate certificate(&certFile, QSsl::Pem);
    const QByteArray keyPem = keyFile.readAll();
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
    auto *server = new GuardedSslServer(*m_guard, takePush());
    server->setSslConfiguration(ssl);
    return server;
}

bool HttpEndpoint::handleRequest(const QHttpServerRequest &request, QTcpSocket *socket)
{
    const QString path = request.url().path();
    if (isWebSocketUpgrade(request)) {
        // "/ws" never gets here (divertPushConnection); other paths have nothing to upgrade to.
        return false;
    }
    if (path != u"/run") {
        const RouteHandler *route = m_service.actions().route(path);
        if (!route)
            return false;
        // The reply may come later, from a worker; by then the connection may be gone.
        (*route)(m_service, request, [this, socket = QPointer<QTcpSocket>(socket)](const RouteReply &reply) {
            QMetaObject::invokeMethod(
                this,
                [socket, text = routeReply(reply)] {
                    if (socket)
                        socket->write(text);
                },
                Qt::QueuedConnection);
        });
        return true;
    }
    if (request.method() != QHttpServerRequest::Method::Post) {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::MethodNotAllowed);
        return true;
    }
    if (request.body().size() > m_service.config().maxBodyBytes) {
        makeResponder(request, socket).write(QHttpServerResponder::StatusCode::PayloadTooLarge);
        return true;
    }
    // The reply comes later, from a worker; by then the connection may be gone.
    const bool closeAfter = request.value("connection").compare("close", Qt::CaseInsensitive) == 0;
    m_service.run(
        request.body(), request.value("authorization"), request.remoteAddress(),
        request.value("content-type"),
        [socket = QPointer<QTcpSocket>(socket), closeAfter](const QByteArray &reply) {
            if (!socket)
                return;
            socket->write(jsonReply(reply));
            if (closeAfter)
                socket->disconnectFromHost();
        },
        request.value("idempotency-key"));
    return true;
}

int HttpEndpoint::openConnections() const
{
    return m_guard->openConnections();
}

qint64 HttpEndpoint::bufferedRequestBytes() const
{
    return m_guard->bufferedBytes();
}

void HttpEndpoint::missingHandler(const QHttpServerRequest &request, QTcpSocket *socket)
{
    makeResponder(request, socket).write(QHttpServerResponder::StatusCode::NotFound);
}
