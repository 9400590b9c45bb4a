#pragma once

#include "request_recorder.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QUrl>

#include <chrono>
#include <functional>

class QNetworkAccessManager;
class QTcpSocket;

// A loopback HTTP proxy in front of the real service that can hold back or delay the replies to
// chosen actions, so that tests can produce late and out-of-order replies. Every request is
// forwarded at once; only its reply waits. Plain GET requests (picture downloads) are forwarded
// too, and counted. A WebSocket upgrade ("/ws") turns its connection into a plain tunnel to the
// service, so that the push channel works behind the proxy; it is counted, not recorded. While the
// service does not take connections the proxy answers as the gateway in front of it would
// (setWhenServiceAway).
class DelayingProxy : public QObject
{
    Q_OBJECT
public:
    // What the proxy does with a request or an upgrade while the service does not take connections
    // (stopped, restarting): closes an upgrade's connection and answers a request 502 (closeUpgrades,
    // the default); answers both 502 or 503 and keeps the connection open, as gateways do; or answers
    // nothing and keeps the connection open for good (silent), as a gateway that waits on the
    // service does.
    enum class WhenServiceAway { closeUpgrades, badGateway, unavailable, silent };

    explicit DelayingProxy(const QUrl &target, QObject *parent = nullptr);
    ~DelayingProxy() override;

    // The proxy's own address, http://127.0.0.1:<port>.
    QUrl url() const;

    // Replies to `action` wait for `delay` before they are sent back.
    void delayAction(const QString &action, std::chrono::milliseconds delay);
    // Requests for `action` are answered 503 at once, as a gateway in front of a busy service does,
    // and never reach the service; `stopRefusing` lets them through again. Counted in refusedCount.
    void refuseAction(const QString &action);
    void stopRefusing(const QString &action);
    int refusedCount() const { return m_refusedCount; }
    // Replies to `action` are kept until released.
    void holdAction(const QString &action);
    // Replies to `action` that come from now on pass again (those held already stay held).
    void stopHolding(const QString &action);
    int heldCount() const { return int(m_held.size()); }
    // The request whose reply is held at `index` (in the order the replies came from the service).
    const RecordedRequest &heldRequest(int index) const { return m_held[index].request; }
    // Whether a held reply answers a request for the collection named `collection`.
    bool holdsCollection(const QString &collection) const;
    // Sends the held reply at `index`.
    void release(int index);
    void releaseAll();

    int getCount() const { return m_getCount; }
    // The WebSocket connections opened through the proxy.
    int upgradeCount() const { return m_upgradeCount; }
    // Those of them still open, tunnelled or waiting for an answer.
    int openUpgrades() const;

    void setWhenServiceAway(WhenServiceAway answer) { m_whenAway = answer; }
    // Stops taking connections (they are refused, as where nobody listens), or takes them again on
    // the same port; connections taken already stay.
    void setListening(bool listening);

signals:
    void requestReceived(const RecordedRequest &request);
    void replyHeld();

private:
    struct Held
    {
        RecordedRequest request;
        std::function<void()> send;
    };

    struct Rule
    {
        bool hold = false;
        bool refuse = false;
        std::chrono::milliseconds delay{0};
    };

    void onData(QTcpSocket *socket, QByteArray &buffer);
    void forward(QTcpSocket *socket, const RecordedRequest &request);
    void tunnel(QTcpSocket *socket, const RecordedRequest &upgrade, const QByteArray &rest);
    void answer(QTcpSocket *socket, const RecordedRequest &request, const QByteArray &response);
    // Answers a client whose service did not take the connection; false when it is left unanswered.
    bool answerServiceAway(QTcpSocket *socket, const RecordedRequest &request);

    QUrl m_target;
    QTcpServer m_listener;
    quint16 m_port = 0;
    WhenServiceAway m_whenAway = WhenServiceAway::closeUpgrades;
    QList<QPointer<QTcpSocket>> m_upgrades;
    QNetworkAccessManager *m_forwarder;
    QHash<QString, Rule> m_rules;
    QList<Held> m_held;
    int m_getCount = 0;
    int m_upgradeCount = 0;
    int m_refusedCount = 0;
};
