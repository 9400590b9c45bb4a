#pragma once

#include <QString>

// Who is calling: the company ("domain"), the "_id" of the user's own "login" record, and the
// session number of the login the token was issued under (see AccountDirectory::session).
struct Principal
{
    QString domain;
    QString user;
    qint64 session = 0;

    bool isValid() const { return !domain.isEmpty() && !user.isEmpty(); }
};
