#pragma once

#include "protocol/principal.h"

#include <QHash>
#include <QString>

// The bytes of pushed messages that the sockets of each company and of each login hold unsent,
// as they cost memory: a message queued for several sockets of one company (or login) is held
// once, and counted once, until the last of them has handed it to its connection or gone.
class PushBacklog
{
public:
    // A socket of owner holds message (bytes long) from now on.
    void hold(const Principal &owner, quint64 message, qint64 bytes);
    // A socket of owner no longer holds message.
    void release(const Principal &owner, quint64 message);
    // The bytes held by the company's sockets, or by those of one of its logins.
    qint64 bytes(const QString &domain, const QString &user = {}) const;
    // What holding message (bytes long) would add to what the company (or login) holds: nothing
    // when one of its sockets holds it already.
    qint64 added(const QString &domain, const QString &user, quint64 message, qint64 bytes) const;

private:
    struct Group
    {
        qint64 bytes = 0;
        QHash<quint64, std::pair<int, qint64>> held; // message: its holders and its bytes
    };

    static QString loginKey(const QString &domain, const QString &user);
    static void hold(Group &group, quint64 message, qint64 bytes);
    // False when the group holds nothing any more.
    static bool release(Group &group, quint64 message);
    const Group *group(const QString &domain, const QString &user) const;

    QHash<QString, Group> m_companies;
    QHash<QString, Group> m_logins;
};
