#pragma once

#include "protocol/principal.h"
#include "push/push_batch.h"

#include <functional>
#include <QHash>
#include <QJsonObject>
#include <QList>
#include <QObject>

class QDateTime;
class PushSocket;
class TokenService;
struct Config;

// The "/ws" channel. A socket's first frame must be ["jwt", "<token>"] with a valid token, else
// it is closed (code 4401) having received nothing, and so is an authenticated one when its
// token expires or its session ends: its client signs out. A socket that sends nothing in time is
// closed with SilentCloseCode instead, which its client answers by connecting again.
// A socket whose unsent bytes pass Config::maxPushBacklogBytes (it does not read) is closed with
// BacklogCloseCode, so that its client connects again and reloads; reloadAll() closes every socket
// with ReloadCloseCode to the same end, when pushes may have been missed. Authenticated sockets
// get "pong" for "ping", an object for "channel_list", and every record pushed to their company
// as [collection, record] or [collection, [records…]].
class PushHub : public QObject
{
    Q_OBJECT

public:
    using Audience = std::function<bool(const QJsonObject &record, const Principal &recipient)>;

    using Record = PushBatch::Record;

    static constexpr int UnauthorizedCloseCode = 4401;
    static constexpr int SilentCloseCode = 4408;
    static constexpr int BacklogCloseCode = 1013; // "try again later"
    static constexpr int ReloadCloseCode = 4000;
    // Whether a token's session is still current; tokens of ended sessions are refused.
    using SessionCheck = std::function<bool(const Principal &principal)>;

    PushHub(const TokenService &tokens, const Config &config, QObject *parent = nullptr);
    ~PushHub() override;

    // Takes over an upgraded "/ws" connection.
    void adopt(PushSocket *socket);

    // Sends records to every authenticated socket of domain (audience, when given, picks the
    // records each recipient may see). asList sends the list in one frame, else its one record.
    void publish(const QString &domain, const QString &tag, const QList<Record> &records, bool asList,
                 const Audience &audience = nullptr);

    int authenticatedCount(const QString &domain) const;

    void setSessionCheck(SessionCheck check) { m_sessionCheck = std::move(check); }
    // Closes (4401) every socket of the principal's user.
    void closeSessions(const Principal &principal);
    // Closes every socket with ReloadCloseCode: their clients connect again and reload.
    void reloadAll();

private:
    struct Peer
    {
        Principal principal; // empty until the "jwt" frame
    };

    void send(PushSocket *socket, const QByteArray &message);

    void onMessage(PushSocket *socket, const QString &message);
    void authenticate(PushSocket *socket, const QString &message);
    void reject(PushSocket *socket);
    // Rejects socket once expiry has passed.
    void rejectAt(PushSocket *socket, const QDateTime &expiry);
    void forget(PushSocket *socket);

    const TokenService &m_tokens;
    const Config &m_config;
    SessionCheck m_sessionCheck;
    QHash<PushSocket *, Peer> m_peers;
    QMultiHash<QString, PushSocket *> m_byDomain;
};
