#pragma once

#include "protocol/principal.h"
#include "push/push_backlog.h"
#include "push/push_batch.h"
#include "push/push_intake.h"

#include <functional>
#include <optional>
#include <QElapsedTimer>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QTimer>

class QDateTime;
class PushSocket;
class TokenService;
struct Config;

// The "/ws" channel. A socket's first frame must be ["jwt", "<token>"] with a valid token, else
// it is closed (code 4401) having received nothing, and so is an authenticated one when its
// token expires or its session ends: its client signs out. A socket that sends nothing in time
// (Config::socketAuthTimeout before its sign-in, Config::pushIdleTimeout after it; clients ping
// every 20 s) is closed with SilentCloseCode instead, which its client answers by connecting
// again. Authenticated sockets get "pong" for "ping", an object for "channel_list", and every
// record pushed to their company as [collection, record] or [collection, [records…]].
//
// What one client may hold is bounded: a login keeps at most Config::maxPushSocketsPerLogin
// sockets (its oldest gives way to a new one, closed with CrowdedCloseCode) and a company
// Config::maxPushSocketsPerCompany (one more is closed with CompanyFullCloseCode). All companies'
// sockets together hold at most Config::maxPushConnectionsPercent of the connection cap, so that
// others always find room to sign in and connect; once they hold it, that part is shared evenly
// among the companies holding sockets: a company at its share is refused (CompanyFullCloseCode),
// and one under it takes the place of the newest socket of the company furthest over its own. The
// bytes waiting to be sent are bounded per socket
// (Config::maxPushBacklogBytes), per login and per company (what their sockets hold, a message
// held by several of them counted once, and each frame's own cost beside its bytes, so that many
// small frames count what they take; a socket holds at most one pong however often it is
// pinged): beyond, the socket of that login or company furthest
// behind (the most bytes waiting: it does not read) is closed with BacklogCloseCode, so that its
// client connects again and reloads. reloadAll() closes every socket with ReloadCloseCode to the
// same end, when pushes may have been missed. The frames sockets send are read at a pace per
// socket, per login and per company (PushIntake, Config::pushFramesPerSecond…), so that one
// company's sockets sending without end hold neither the event loop nor memory from the others.
//
// Nothing here reads the store: a session is checked on a store worker, which also answers the
// login's roles; audiences see them (PushRecipient) and nothing else.
class PushHub : public QObject
{
    Q_OBJECT

public:
    using Audience = std::function<bool(const QJsonObject &record, const PushRecipient &recipient)>;

    using Record = PushBatch::Record;

    static constexpr int UnauthorizedCloseCode = 4401;
    static constexpr int SilentCloseCode = 4408;
    static constexpr int BacklogCloseCode = 1013; // "try again later"
    static constexpr int CrowdedCloseCode = 1013;
    static constexpr int CompanyFullCloseCode = 4429;
    static constexpr int ReloadCloseCode = 4000;
    // Whether a token's session is still current, and its login's roles (RoleKeys::effective) if
    // so; tokens of ended sessions are refused. The check may answer later (it reads the store on
    // a worker); done runs on the hub's thread, given nothing for a session that is not current.
    using SessionCheck = std::function<void(const Principal &principal,
                                            std::function<void(std::optional<QStringList> roles)> done)>;

    PushHub(const TokenService &tokens, const Config &config, QObject *parent = nullptr);
    ~PushHub() override;

    // Takes over an upgraded "/ws" connection.
    void adopt(PushSocket *socket);

    // Sends records to every authenticated socket of domain (audience, when given, picks the
    // records each recipient may see). asList sends the list in one frame, else its one record.
    void publish(const QString &domain, const QString &tag, const QList<Record> &records, bool asList,
                 const Audience &audience = nullptr);

    int authenticatedCount(const QString &domain) const;
    // The connection cap in force (Config::maxConnections lowered to fit the open-files limit).
    void setConnectionCap(int cap) { m_connectionCap = cap; }
    // The bytes of messages waiting to be sent that the company's sockets hold, or those of one
    // of its logins (a message held by several of them counted once).
    qint64 backlogBytes(const QString &domain, const QString &user = {}) const;

    void setSessionCheck(SessionCheck check) { m_sessionCheck = std::move(check); }
    // Closes (4401) every socket of the principal's user.
    void closeSessions(const Principal &principal);
    // Closes every socket with ReloadCloseCode: their clients connect again and reload.
    void reloadAll();

private:
    struct Peer
    {
        PushRecipient recipient; // empty until the "jwt" frame has been checked
        bool checking = false;
        QStringList held;      // frames that came while the session was checked
        qint64 order = 0;      // of authentication, to tell the oldest
        QList<quint64> unsent; // the numbers of the messages it holds, oldest first
        quint64 pong = 0;      // the number of the pong it holds, if any
    };

    // Queues message for socket within every bound; false when the socket had to go. number names
    // the message in m_backlog: the same for every socket given the same bytes, 0 for a new one.
    bool send(PushSocket *socket, const QByteArray &message, quint64 number = 0);
    // The socket of the company (or of one login) with the most bytes waiting.
    PushSocket *furthestBehind(const QString &domain, const QString &user) const;
    void onMessageSent(PushSocket *socket, quint64 number);
    // Lets go of what the socket holds in the backlog's count.
    void releaseAll(PushSocket *socket);

    void onMessage(PushSocket *socket, const QString &message);
    void authenticate(PushSocket *socket, const QString &message);
    void accept(PushSocket *socket, const PushRecipient &recipient, const QDateTime &expiry);
    // Whether the company may hold one more socket; when its share allows one only at another
    // company's cost, the company furthest over its share closes its newest socket first.
    bool makeRoomFor(const QString &domain);
    void reject(PushSocket *socket);
    // Rejects socket once expiry has passed.
    void rejectAt(PushSocket *socket, const QDateTime &expiry);
    // Takes socket out of its company (nothing more is pushed to it) and closes it with code.
    void drop(PushSocket *socket, int code, const QString &reason);
    void forget(PushSocket *socket);
    void closeQuiet();
    QList<PushSocket *> socketsOf(const QString &domain, const QString &user = {}) const;

    const TokenService &m_tokens;
    const Config &m_config;
    SessionCheck m_sessionCheck;
    QHash<PushSocket *, Peer> m_peers;
    QMultiHash<QString, PushSocket *> m_byDomain;
    qint64 m_authenticated = 0;
    int m_connectionCap;
    PushBacklog m_backlog;
    PushIntake m_intake;
    QElapsedTimer m_clock; // the intake's
    quint64 m_lastMessage = 0;
    QTimer m_quietSweep;
};
