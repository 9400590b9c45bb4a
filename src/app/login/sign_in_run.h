#pragma once

#include "app/login_functions.h"

#include <QJsonObject>
#include <QObject>
#include <QPointer>

// One sign-in, from reading the stored credentials to the home frame. It owns every request it
// sends, so deleting it drops them; it deletes itself once it has ended.
class SignInRun : public QObject
{
    Q_OBJECT
public:
    SignInRun(QObject *caller, LoginFunctions::Callback onError, LoginFunctions::Callback onSuccess,
              LoginFunctions::Answered onAnswered);
    ~SignInRun() override;

    // The sign-in still running, or null.
    static SignInRun *running();

    void start();

private:
    void send(const QJsonObject &credentials);
    void signedIn(const QJsonObject &reply, const QJsonObject &credentials, bool subUser);
    void loginComplete();
    void fetchUserProfileData(std::function<void()> done);
    void answered();
    void callError();
    void end();

    QPointer<QObject> m_caller;
    LoginFunctions::Callback m_onError;
    LoginFunctions::Callback m_onSuccess;
    LoginFunctions::Answered m_onAnswered;
    bool m_started = false; // the answer started the signed-in path
    bool m_ended = false;
};
