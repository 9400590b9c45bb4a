#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTimer>
#include <QUrl>
#include <QWebSocket>

#include "ledger/work_timer.h"

#include <optional>

// A WebSocket on the service's "/ws" that collects the text frames it receives.
class TestSocket
{
public:
    explicit TestSocket(const QUrl &base, const QString &path = QStringLiteral("/ws"));
    ~TestSocket();

    // Connects and waits until the connection is open.
    bool open(int timeoutMs = 5000);
    // Opens, sends ["jwt", token] and "channel_list", and waits for the answer to the latter.
    bool authenticate(const QByteArray &token, int timeoutMs = 5000);
    void send(const QString &text) { m_socket.sendTextMessage(text); }
    // Accepts a service whose TLS certificate is certificate (self-signed in tests).
    void trust(const QSslCertificate &certificate);

    // The next frame not taken yet, waiting up to timeoutMs; an empty text when none came.
    QString next(int timeoutMs = 5000);
    // Takes frames up to and including the first that holds text (a record's "_rev", say), so that
    // pushes of earlier writes, which may come after their replies, are not taken for later ones.
    bool skipPast(const QString &text, int timeoutMs = 5000);
    // Sends "ping" and takes the frames that come before its "pong": every push the service sent
    // before it read the ping; nothing when the pong does not come within timeoutMs.
    std::optional<QStringList> takeUntilPong(int timeoutMs = 5000);
    // True when no frame arrives within ms.
    bool staysQuiet(int ms);
    bool waitClosed(int timeoutMs = 5000);
    // Sends "ping" every intervalMs until stopPinging, as a client does, and keeps the pongs apart
    // from the frames. stopPinging answers the longest wait for a pong in ms (one still awaited
    // included), counted from when each ping was due: a ping the timer sent late (this thread was
    // held) waited from its due time, as one of a client elsewhere would have. The waits are this
    // thread's own time (the in-process service's event loop runs on it): the time it was held,
    // busy or blocked, counts; the time it stood ready while a loaded machine ran others does not.
    void startPinging(int intervalMs);
    qint64 stopPinging();
    int closeCode() const { return int(m_socket.closeCode()); }
    bool isOpen() const { return m_socket.state() == QAbstractSocket::ConnectedState; }

private:
    bool waitFor(const std::function<bool()> &done, int timeoutMs);

    QUrl m_url;
    QWebSocket m_socket;
    void onPingDue();

    QStringList m_frames;
    bool m_closed = false;
    QTimer m_pinger;
    std::optional<WorkTimer> m_clock;
    qint64 m_nextPingDue = 0;
    QList<qint64> m_pingsDue; // of the pings not answered yet, oldest first
    qint64 m_longestPongWait = 0;
};
