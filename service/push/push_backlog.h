#pragma once

#include "protocol/principal.h"

#include <QHash>
#include <QString>

// The bytes of pushed messages that the sockets of each company and of each login hold unsent,
// as they cost memory: a message queued for several sockets of one company (or login) is held
// once, and its bytes counted once, until the last of them has handed it to its connection or
// gone; each socket holding it adds what its frame costs beside them (holderBytes).
class PushBacklog
{
public:
    explicit PushBacklog(qint64 holderBytes) : m_holderBytes(holderBytes) {}

    // A socket of owner holds message (bytes long) from now on.
    void hold(const Principal &owner, quint64 message, qint64 bytes);
    // A socket of owner no longer holds message.
    void release(const Principal &owner, quint64 message);
    // The bytes held by the company's sockets, or by those of one of its logins.
    qint64 bytes(const QString &domain, const QString &user = {}) const;
    // What holding message (bytes long) would add to what the company (or login) holds: only its
    // holder's cost when one of its sockets holds it already.
    qint64 added(const QString &domain, const QString &user, quint64 message, qint64 bytes) const;

private:
    struct Group
    {
        qint64 bytes = 0;
        QHash<quint64, std::pair<int, qint64>> held; // message: its holders and its bytes
    };

    static QString loginKey(const QString &domain, const QString &user);
    void hold(Group &group, quint64 message, qint64 bytes) const;
    // False when the group holds nothing any more.
    bool release(Group &group, quint64 message) const;
    const Group *group(const QString &domain, const QString &user) const;

    qint64 m_holderBytes;
    QHash<QString, Group> m_companies;
    QHash<QString, Group> m_logins;
};
