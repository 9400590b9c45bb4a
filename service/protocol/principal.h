#pragma once

#include <QString>
#include <QStringList>

// Who is calling: the company ("domain"), the "_id" of the user's own "login" record, and the
// session number of the login the token was issued under (see AccountDirectory::session).
struct Principal
{
    QString domain;
    QString user;
    qint64 session = 0;

    bool isValid() const { return !domain.isEmpty() && !user.isEmpty(); }
};

// A signed-in push socket as a collection's audience sees it: its principal and the roles
// (RoleKeys::effective) its login held when the socket signed in. They stay true while the socket
// lives: a change of roles ends the login's sessions, which closes its sockets.
struct PushRecipient : Principal
{
    QStringList roles;
};
