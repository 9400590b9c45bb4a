#pragma once

#include "server/request_call.h"

#include <QFuture>
#include <QJsonObject>

class QObject;

// The account requests. Each takes its caller's context, an error callback, a success callback and
// the request's data (all members texts), and returns a completion that finishes once the answer has
// been handled, whether or not a callback ran.

// The manager's sign-in: data {"user", "password"}. `onSuccess` receives a reply holding "token" and
// "roles". Wrong credentials clear the preference store and show the wrong-credentials alert; then
// neither callback runs.
class ServerDomainLogin
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                      const QJsonObject &data) const;
};

// A sub-user's sign-in: data {"domain", "user", "password"}. As the manager's sign-in, except that
// wrong credentials clear nothing.
class ServerSubUserLogin
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess,
                      const QJsonObject &data) const;
};

// Registers a new company: data {"fullname", "phone", "email", "password", "code"}; "app" is added
// here. A code the service did not send ("wrong_code") calls `onWrongCode`, when given, in place of
// the error toast and `onError`.
class ServerDomainRegister
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, ObjectCallback onSuccess, QJsonObject data,
                      ErrorCallback onWrongCode = {}) const;
};

// Whether an e-mail address or phone number is registered: data {"email"} or {"phone"}.
// `onSuccess` receives true when it is taken.
class ServerIsUserTaken
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                      const QJsonObject &data) const;
};

// Asks for a password-reset code by SMS or e-mail. `onSuccess(true)` when the service accepted it.
class ServerForgotPassword
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                      const QJsonObject &data) const;
};

// Sets a new password with the code received. `onSuccess(true)` when the service accepted it.
class ServerResetPassword
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                      const QJsonObject &data) const;
};

// Sends an SMS: data {"phone", "message"}. `onSuccess(true)` when the service sent it.
class SendSms
{
public:
    QFuture<void> run(QObject *context, ErrorCallback onError, BoolCallback onSuccess,
                      const QJsonObject &data) const;
};
