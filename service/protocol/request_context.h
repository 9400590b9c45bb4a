#pragma once

#include "protocol/principal.h"

#include <optional>
#include <QHash>
#include <QHostAddress>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QStringList>

class BlobStore;
class CursorShelf;
class Service;
class StoreTransaction;
class TallyStore;
struct InstanceState;

// A record or a list of records to push once the request has committed.
struct PendingPush
{
    QString collection;
    QJsonValue payload;
};

// What a handler knows of its request: the caller, the request's one transaction, the kept state
// as its thread reaches it, and the records it wants pushed.
class RequestContext
{
public:
    RequestContext(Service &service, StoreTransaction &transaction, Principal principal, QHostAddress peer,
                   const InstanceState &state);

    Service &service() const { return m_service; }
    StoreTransaction &transaction() const { return m_transaction; }
    const InstanceState &state() const { return m_state; }
    // The limit counts, list cursors and file contents, through this thread's connection.
    TallyStore &tallies() const;
    CursorShelf &cursorShelf() const;
    BlobStore &blobs() const;
    const Principal &principal() const { return m_principal; }
    const QString &domain() const { return m_principal.domain; }
    const QString &userId() const { return m_principal.user; }
    const QHostAddress &peer() const { return m_peer; }

    // The caller's own "login" record, read once per request; empty for a public action.
    const QJsonObject &userRecord();
    // The caller's role list, as the sign-in answers it (RoleKeys::effective); empty when the
    // token names no stored login. Worked out once per request (a bulk write asks for every entry).
    const QStringList &roles();

    // The uploaded files of a multipart request, by their member name in "data".
    const QHash<QString, QByteArray> &files() const { return m_files; }
    void setFiles(QHash<QString, QByteArray> files) { m_files = std::move(files); }

    // Pushes a record, or a list of records in one frame, to the company once committed.
    void push(const QString &collection, const QJsonValue &recordOrList);
    QList<PendingPush> takePushes() { return std::exchange(m_pushes, {}); }

    // Ends every session of a login: its tokens are refused from now on, and once the request
    // has committed its push sockets are closed.
    void endSessions(const QString &domain, const QString &loginKey);
    QList<Principal> takeEndedSessions() { return std::exchange(m_endedSessions, {}); }

private:
    Service &m_service;
    StoreTransaction &m_transaction;
    const InstanceState &m_state;
    Principal m_principal;
    QHostAddress m_peer;
    std::optional<QJsonObject> m_userRecord;
    std::optional<QStringList> m_roles;
    QList<PendingPush> m_pushes;
    QList<Principal> m_endedSessions;
    QHash<QString, QByteArray> m_files;
};
