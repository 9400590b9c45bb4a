#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QString>

// What the manager's sign-in form holds: its two texts as typed, the show-password flag and the
// busy flag.
class UserLoginState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString email;
    QString password;
    Observable<bool> showPassword{false};
    Observable<bool> busy{false};

    // Whether the trimmed e-mail is acceptable; shows a message bar when it is not.
    bool validateEmail() const;
    // Stores {"user", "password"} (trimmed) and signs in; the password rule has been checked.
    void login();
};
