#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

class QWebSocket;

// The WebSocket on which the service pushes every changed record of the company.
//
// `start` opens it (replacing any channel still open), sends ["jwt", token] and "channel_list" once
// connected, and pings every 20 seconds. Each frame goes to the push dispatch. When the channel ends
// while a user is signed in, it is opened again after a delay that grows between failed attempts;
// after such a reconnection the global lists are loaded again, so records pushed while the channel
// was down are not missed. `stop` ends the channel, its ping and any pending reconnection; signals of
// a replaced or stopped socket change nothing.
class PushChannel : public QObject
{
    Q_OBJECT
public:
    // What screens may show about the live connection.
    enum class State { closed, connecting, connected, reconnecting };

    static constexpr std::chrono::milliseconds kPingInterval{20000};
    static constexpr std::chrono::milliseconds kFirstReconnectDelay{1000};
    static constexpr std::chrono::milliseconds kLongestReconnectDelay{30000};

    explicit PushChannel(QObject *parent = nullptr);
    ~PushChannel() override;

    void start();
    void stop();

    Observable<State> &state() { return m_state; }

    // Tests shorten the ping interval and the reconnection delays.
    void setTimings(std::chrono::milliseconds pingInterval, std::chrono::milliseconds firstReconnectDelay,
                    std::chrono::milliseconds longestReconnectDelay);

    // While held, incoming frames wait instead of being handled; `releaseHeldFrames` handles them in
    // arrival order. Lets a screen test look at a screen before and after its own write's push.
    void holdFrames(bool hold);
    void releaseHeldFrames();
    const QStringList &heldFrames() const { return m_heldFrames; }

Q_SIGNALS:
    // A ping went out on the open channel.
    void pingSent();
    // The reload of the global lists after a reconnection has ended, successfully or not. Pages with
    // loads of their own run them again on it (`LoadPushQueue`).
    void listsReloaded();

private:
    void openSocket();
    void closeSocket();
    void onConnected(QWebSocket *socket);
    void onFrame(QWebSocket *socket, const QString &text);
    void onEnded(QWebSocket *socket);
    void ping();
    void reloadLists();

    QPointer<QWebSocket> m_socket;
    // Owns the loads of a reload; a new start or a stop drops them, so that an old session's
    // lists never arrive late.
    std::unique_ptr<QObject> m_reloadContext;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    std::chrono::milliseconds m_firstReconnectDelay = kFirstReconnectDelay;
    std::chrono::milliseconds m_longestReconnectDelay = kLongestReconnectDelay;
    std::chrono::milliseconds m_nextReconnectDelay = kFirstReconnectDelay;
    bool m_reloadAfterConnect = false;
    bool m_holding = false;
    QStringList m_heldFrames;
    Observable<State> m_state{State::closed};
};

// The program's push channel.
PushChannel &socketChannel();
// Opens the push channel after a successful sign-in; returns at once.
void startSocket();
// Closes the push channel at sign-out; does nothing when none is open.
void stopSocket();
