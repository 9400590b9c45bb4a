/*
 * Runs the test proxy. A loopback listener parses incoming HTTP requests, counts them and forwards
 * each one to the target through a QNetworkAccessManager. It then writes the reply back as a
 * minimal HTTP/1.1 response, which the per-action rules may delay or hold. WebSocket upgrades go
 * to a raw TCP tunnel instead. When the target cannot be reached, answerServiceAway gives the
 * answer chosen with setWhenServiceAway; held replies wait with their request and a send closure
 * until release or releaseAll writes them.
 */
#include "delaying_proxy.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>
#include <memory>

namespace {

// Headers the forwarding client sets itself.
bool isHopHeader(const QByteArray &name)
{
    return name == "host" || name == "content-length" || name == "connection" || name == "accept-encoding" ||
           name == "keep-alive" || name == "transfer-encoding";
}

QByteArray responseBytes(int status, const QByteArray &reason, const QByteArray &contentType,
                         const QByteArray &body)
{
    // Builds a minimal response from a status line, an optional Content-Type and a Content-Length;
    // e.g. 503 with an empty body gives HTTP/1.1 503 Service Unavailable followed by
    // Content-Length: 0.
    QByteArray bytes = "HTTP/1.1 " + QByteArray::number(status) + ' ' + reason + "\r\n";
    if (!contentType.isEmpty())
        bytes += "Content-Type: " + contentType + "\r\n";
    bytes += "Content-Length: " + QByteArray::number(body.size()) + "\r\n\r\n";
    return bytes + body;
}

} // namespace

DelayingProxy::DelayingProxy(const QUrl &target, QObject *parent)
    : QObject(parent), m_target(target), m_forwarder(new QNetworkAccessManager(this))
{
    acceptConnections(m_listener, this,
                      [this](QTcpSocket *socket, QByteArray &buffer) { onData(socket, buffer); });
    // Port 0 lets the system pick a free port; it is kept in m_port so that setListening can
    // reopen the same one.
    m_listener.listen(QHostAddress::LocalHost, 0);
    m_port = m_listener.serverPort();
}

DelayingProxy::~DelayingProxy()
{
    m_listener.close();
}

QUrl DelayingProxy::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(m_port));
}

void DelayingProxy::setListening(bool listening)
{
    // Closing stops new connections only; sockets accepted already keep working.
    if (!listening)
        m_listener.close();
    else if (!m_listener.isListening())
        m_listener.listen(QHostAddress::LocalHost, m_port);
}

int DelayingProxy::openUpgrades() const
{
    // Null entries are upgrade sockets that were deleted already; only connected ones count.
    return int(std::count_if(m_upgrades.begin(), m_upgrades.end(), [](const QPointer<QTcpSocket> &socket) {
        return socket && socket->state() == QAbstractSocket::ConnectedState;
    }));
}

bool DelayingProxy::answerServiceAway(QTcpSocket *socket, const RecordedRequest &request)
{
    // closeUpgrades answers plain requests 502, as badGateway does; for upgrades, the tunnel
    // closes the connection itself before it would call this.
    switch (m_whenAway) {
    case WhenServiceAway::silent:
        return false;
    case WhenServiceAway::unavailable:
        answer(socket, request, responseBytes(503, "Service Unavailable", {}, {}));
        return true;
    case WhenServiceAway::closeUpgrades:
    case WhenServiceAway::badGateway:
        answer(socket, request, responseBytes(502, "Bad Gateway", {}, {}));
        return true;
    }
    return false;
}

void DelayingProxy::delayAction(const QString &action, std::chrono::milliseconds delay)
{
    // operator[] creates a default rule for a new action, so each setter leaves the other fields
    // of the rule unchanged.
    m_rules[action].delay = delay;
}

void DelayingProxy::refuseAction(const QString &action)
{
    m_rules[action].refuse = true;
}

void DelayingProxy::stopRefusing(const QString &action)
{
    m_rules[action].refuse = false;
}

void DelayingProxy::holdAction(const QString &action)
{
    m_rules[action].hold = true;
}

void DelayingProxy::stopHolding(const QString &action)
{
    m_rules[action].hold = false;
}

bool DelayingProxy::holdsCollection(const QString &collection) const
{
    return std::any_of(m_held.begin(), m_held.end(), [&collection](const Held &held) {
        return held.request.data.value(QLatin1String("collection")).toString() == collection;
    });
}

void DelayingProxy::release(int index)
{
    // takeAt removes the entry before its send runs, so every later held reply moves down one
    // index.
    m_held.takeAt(index).send();
}

void DelayingProxy::releaseAll()
{
    // Releasing index 0 each time sends the replies in the order they were held.
    while (!m_held.isEmpty())
        release(0);
}

void DelayingProxy::onData(QTcpSocket *socket, QByteArray &buffer)
{
    // Handles every request that take yields from this connection's buffer, which may hold
    // several.
    while (std::optional<RecordedRequest> request = RecordedRequest::take(buffer)) {
        if (request->header("upgrade").toLower() == "websocket") {
            ++m_upgradeCount;
            // Whatever is left in the buffer goes to the tunnel and the buffer is emptied, so this
            // socket's later bytes are never parsed as HTTP.
            tunnel(socket, *request, std::exchange(buffer, {}));
            return;
        }
        emit requestReceived(*request);
        forward(socket, *request);
    }
}

void DelayingProxy::tunnel(QTcpSocket *socket, const RecordedRequest &upgrade, const QByteArray &rest)
{
    // Stops the HTTP handling of this socket, so that from now on only the tunnel reads it.
    disconnect(socket, &QTcpSocket::readyRead, this, nullptr);
    // Drops entries for sockets already deleted before adding this one.
    m_upgrades.removeAll(nullptr);
    m_upgrades.append(socket);
    // The upstream socket is a child of the client socket, so it is deleted along with it.
    auto *upstream = new QTcpSocket(socket);
    // The upgrade request is rebuilt from its method, path and recorded headers, hop headers
    // included, and written once the upstream connects.
    QByteArray head = upgrade.method + ' ' + upgrade.path + " HTTP/1.1\r\n";
    for (auto it = upgrade.headers.begin(); it != upgrade.headers.end(); ++it)
        head += it.key() + ": " + it.value() + "\r\n";
    // Shared by the connected and error handlers; it tells the error handler whether the service
    // was ever reached.
    auto reached = std::make_shared<bool>(false);
    connect(upstream, &QTcpSocket::connected, upstream, [upstream, head, rest, reached] {
        *reached = true;
        upstream->write(head + "\r\n" + rest);
    });
    // Bytes are copied both ways without parsing.
    connect(upstream, &QTcpSocket::readyRead, socket,
            [socket, upstream] { socket->write(upstream->readAll()); });
    connect(socket, &QTcpSocket::readyRead, upstream,
            [socket, upstream] { upstream->write(socket->readAll()); });
    connect(upstream, &QTcpSocket::disconnected, socket, &QTcpSocket::disconnectFromHost);
    // A service that is not there (stopped, restarting) gets its gateway's answer, or closes the
    // tunnel; one that ends an open tunnel closes it.
    connect(upstream, &QTcpSocket::errorOccurred, socket, [this, socket, upstream, upgrade, reached] {
        if (*reached || m_whenAway == WhenServiceAway::closeUpgrades) {
            socket->disconnectFromHost();
            return;
        }
        // Stops passing client bytes to the unreachable upstream before answering as the gateway
        // would.
        disconnect(socket, &QTcpSocket::readyRead, upstream, nullptr);
        answerServiceAway(socket, upgrade);
    });
    connect(socket, &QTcpSocket::disconnected, upstream, &QTcpSocket::disconnectFromHost);
    upstream->connectToHost(m_target.host(), quint16(m_target.port()));
}

void DelayingProxy::forward(QTcpSocket *socket, const RecordedRequest &request)
{
    // GET requests are counted even when they are refused.
    if (request.method == "GET")
        ++m_getCount;
    // value() gives a default rule for an unknown action, and a default rule never refuses.
    if (m_rules.value(request.action).refuse) {
        ++m_refusedCount;
        // Refused requests are answered here directly, so hold and delay rules never apply to
        // them.
        socket->write(responseBytes(503, "Service Unavailable", "text/html",
                                    "<html><body><h1>503 Service Unavailable</h1></body></html>"));
        return;
    }
    const QUrl relative = QUrl::fromEncoded(request.path);
    // Only the path and query come from the request; scheme, host and port come from the target.
    QUrl url = m_target;
    url.setPath(relative.path());
    url.setQuery(relative.query());
    QNetworkRequest forwarded(url);
    // Redirects are passed back to the client rather than followed.
    forwarded.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    for (auto it = request.headers.begin(); it != request.headers.end(); ++it) {
        if (!isHopHeader(it.key()))
            forwarded.setRawHeader(it.key(), it.value().isNull() ? QByteArray("") : it.value());
    }
    QNetworkReply *reply = m_forwarder->sendCustomRequest(forwarded, request.method, request.body);
    connect(
        reply, &QNetworkReply::finished, this, [this, reply, socket = QPointer<QTcpSocket>(socket), request] {
            // deleteLater keeps the reply alive until this handler returns, so its attributes and
            // body can still be read.
            reply->deleteLater();
            const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
            // A client that disconnected in the meantime gets nothing.
            if (!socket)
                return;
            // No HTTP status means the service was not reached, so the client gets the
            // gateway-like answer instead.
            if (!status.isValid()) {
                answerServiceAway(socket, request);
                return;
            }
            // Only the status, reason, Content-Type and body reach the client; every other
            // response header is dropped.
            answer(socket, request,
                   responseBytes(status.toInt(),
                                 reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toByteArray(),
                                 reply->rawHeader("Content-Type"), reply->readAll()));
        });
}

void DelayingProxy::answer(QTcpSocket *socket, const RecordedRequest &request, const QByteArray &response)
{
    // The rule is read when the reply arrives, so stopHolding only affects replies that arrive
    // after it.
    const Rule rule = m_rules.value(request.action);
    // The closure holds a guarded socket pointer, so a release or timer that fires after the
    // client has gone writes nothing.
    auto send = [socket = QPointer<QTcpSocket>(socket), response] {
        if (socket)
            socket->write(response);
    };
    if (rule.hold) {
        m_held.append({request, send});
        emit replyHeld();
    } else if (rule.delay.count() > 0) {
        // The timer is tied to the proxy, so a pending delayed reply is dropped if the proxy is
        // destroyed first.
        QTimer::singleShot(rule.delay, this, send);
    } else {
        send();
    }
}
