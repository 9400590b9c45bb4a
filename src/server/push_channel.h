#pragma once

#include "server/collection_service.h"
#include "utils/observable.h"

#include <QAbstractSocket>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>

#include <chrono>
#include <memory>

class QWebSocket;
class ServiceProbe;

// The WebSocket on which the service pushes every changed record of the company.
//
// `start` opens it (replacing any channel still open), sends ["jwt", token] and "channel_list" once
// the socket is open, and pings every 20 seconds. The channel is `connected` from the first frame
// (the answer to "channel_list"), which shows the service took the sign-in and pushes to it. Each
// frame goes to the push dispatch. When the channel ends while a user is signed in, it is opened
// again after a delay that grows between failed attempts; after such a reconnection the global lists
// are loaded again, so records pushed while the channel was down are not missed. An attempt whose
// upgrade is not answered within kHandshakeTimeout is given up. While the service is out of reach
// the channel asks it every kProbeInterval whether it answers (ServiceProbe); once it answers, to
// that question or to any request of the program, the channel tries at once instead of waiting out
// its delay, and gives up an attempt still waiting for the answer to its upgrade (a gateway in front
// of the service may hold it for good). An attempt that ends without saying why (its upgrade answered
// with an error status, as a gateway does while the service behind it is away, or closed unanswered)
// leaves the question to the probe: the service is out of reach unless it answers. A channel that the
// service closes because it no longer takes the sign-in (close code 4401: the token has expired or
// been refused) is not opened again: `sessionEnded` tells the program. One closed because the company
// holds as many push channels as the service takes from it (close code 4429) is tried again like any
// other, in the state `crowded`, so that the program can say why its pushes wait. `stop` ends the
// channel, its ping and any pending reconnection; signals of a replaced or stopped socket change
// nothing.
class PushChannel : public QObject
{
    Q_OBJECT
public:
    // What screens may show about the live connection.
    // crowded: waiting to reconnect after the service refused the channel for the company's count.
    enum class State { closed, connecting, connected, reconnecting, crowded };

    static constexpr std::chrono::milliseconds kPingInterval{20000};
    static constexpr std::chrono::milliseconds kFirstReconnectDelay{1000};
    static constexpr std::chrono::milliseconds kLongestReconnectDelay{30000};
    static constexpr std::chrono::milliseconds kProbeInterval{1000};
    // How long an attempt may wait for the answer to its upgrade.
    static constexpr std::chrono::milliseconds kHandshakeTimeout{10000};
    // The service's close code for a socket whose sign-in it does not (or no longer) accept.
    static constexpr quint16 kSessionEndedCloseCode = 4401;
    // The service's close code for a channel over its company's share of the connections.
    static constexpr quint16 kCompanyFullCloseCode = 4429;

    explicit PushChannel(QObject *parent = nullptr);
    ~PushChannel() override;

    void start();
    void stop();

    Observable<State> &state() { return m_state; }

    // Tests shorten the ping interval and the reconnection delays (an attempt already waiting too).
    void setTimings(std::chrono::milliseconds pingInterval, std::chrono::milliseconds firstReconnectDelay,
                    std::chrono::milliseconds longestReconnectDelay);
    // Tests space the questions to the service out, to see a request bring the channel back.
    void setProbeInterval(std::chrono::milliseconds interval);

    // The service has answered a request: a channel that waits to try again because the service was
    // out of reach tries at once (giving up an attempt started while it was). One that waits for its
    // company's room (crowded) waits on.
    void serviceAnswered();

    // The nine list loads, with the incoming frames held while they run: the held frames are handled
    // once the lists have been assigned (or the loads have failed or been dropped), so that a record
    // pushed during the loads is never overwritten by an older page. Used at sign-in and after every
    // reconnection.
    QFuture<void> loadLists(QObject *context, CollectionService::ErrorCallback onError,
                            CollectionService::SuccessCallback onSuccess);

    // While held, incoming frames wait instead of being handled; `releaseHeldFrames` handles them in
    // arrival order (ending the hold leaves them to running list loads). Lets a screen test look at a
    // screen before and after its own write's push.
    void holdFrames(bool hold);
    void releaseHeldFrames();
    const QStringList &heldFrames() const { return m_heldFrames; }

Q_SIGNALS:
    // A ping went out on the open channel.
    void pingSent();
    // The service closed the channel because the sign-in has ended; the channel stays closed.
    void sessionEnded();
    // The reload of the global lists after a reconnection has ended, successfully or not. Pages with
    // loads of their own run them again on it (`LoadPushQueue`).
    void listsReloaded();
    // The service has answered a request of the program (`serviceAnswered`), whatever the channel's
    // state. Loads that failed try again (`LoadRetry`).
    void serviceReplied();

private:
    void openSocket();
    void closeSocket();
    void onConnected(QWebSocket *socket);
    void onFrame(QWebSocket *socket, const QString &text);
    void onEnded(QWebSocket *socket);
    void onSocketError(QWebSocket *socket, QAbstractSocket::SocketError error);
    // What the channel knows of the service between its attempts: nothing to ask (none), whether it
    // answers (unsure: an attempt failed without saying why), or that it is out of reach (away).
    enum class ServiceWatch { none, unsure, away };
    // Asks the service whether it answers, every kProbeInterval, unless `none`; `unsure` asks at once.
    void watchService(ServiceWatch watch);
    void ping();
    void reloadLists();
    bool holding() const { return m_holding || m_loadHolds > 0; }
    void endLoadHold(int generation);
    void dropHeldFrames();

    QPointer<QWebSocket> m_socket;
    // Owns the loads of a reload; a new start or a stop drops them, so that an old session's
    // lists never arrive late.
    std::unique_ptr<QObject> m_reloadContext;
    QTimer m_pingTimer;
    QTimer m_reconnectTimer;
    QTimer m_probeTimer;
    QTimer m_handshakeTimer;
    ServiceProbe *m_probe;
    // The last attempt could not reach the service, or the probe found it out of reach since.
    bool m_serviceAway = false;
    std::chrono::milliseconds m_firstReconnectDelay = kFirstReconnectDelay;
    std::chrono::milliseconds m_longestReconnectDelay = kLongestReconnectDelay;
    std::chrono::milliseconds m_nextReconnectDelay = kFirstReconnectDelay;
    bool m_reloadAfterConnect = false;
    bool m_holding = false;
    // List loads running with the frames held; a start or a stop begins a new generation, so that
    // the loads it dropped release nothing.
    int m_loadHolds = 0;
    int m_holdGeneration = 0;
    QStringList m_heldFrames;
    Observable<State> m_state{State::closed};
};

// The program's push channel.
PushChannel &socketChannel();
// Opens the push channel after a successful sign-in; returns at once.
void startSocket();
// Closes the push channel at sign-out; does nothing when none is open.
void stopSocket();
