#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QString>

// What the sub-user sign-in form holds: its three texts as typed, the show-password flag and the
// busy flag.
class EmployeeLoginState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    QString domain;
    QString email;
    QString password;
    Observable<bool> showPassword{false};
    Observable<bool> busy{false};

    static QString domainRule(const QString &text);
    static QString emailRule(const QString &text);

    // Stores {"domain", "user", "password"} (trimmed) and signs in; the fields have been checked.
    void login();
};
