#pragma once

#include <QString>

// Who is calling: the company ("domain") and the "_id" of the user's own "login" record.
struct Principal
{
    QString domain;
    QString user;

    bool isValid() const { return !domain.isEmpty() && !user.isEmpty(); }
};
