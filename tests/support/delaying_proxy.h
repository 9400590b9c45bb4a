#pragma once

#include "request_recorder.h"

#include <QHash>
#include <QList>
#include <QObject>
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
// service, so that the push channel works behind the proxy; it is counted, not recorded.
class DelayingProxy : public QObject
{
    Q_OBJECT
public:
    explicit DelayingProxy(const QUrl &target, QObject *parent = nullptr);
    ~DelayingProxy() override;

    // The proxy's own address, http://127.0.0.1:<port>.
    QUrl url() const;

    // Replies to `action` wait for `delay` before they are sent back.
    void delayAction(const QString &action, std::chrono::milliseconds delay);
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
        std::chrono::milliseconds delay{0};
    };

    void onData(QTcpSocket *socket, QByteArray &buffer);
    void forward(QTcpSocket *socket, const RecordedRequest &request);
    void tunnel(QTcpSocket *socket, const RecordedRequest &upgrade, const QByteArray &rest);
    void answer(QTcpSocket *socket, const RecordedRequest &request, const QByteArray &response);

    QUrl m_target;
    QTcpServer m_listener;
    QNetworkAccessManager *m_forwarder;
    QHash<QString, Rule> m_rules;
    QList<Held> m_held;
    int m_getCount = 0;
    int m_upgradeCount = 0;
};
