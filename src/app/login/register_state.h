#pragma once

#include "app/login/availability_check.h"
#include "app/login/phone_number.h"
#include "utils/observable.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

// What the registration page holds: the values typed in the form step, the availability answers
// of the phone and the e-mail, the code step's state and the resend countdown. The code itself is
// the service's: it puts its own digits in the SMS and checks the typed code.
class RegisterState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kCountdownSeconds = 120;
    static constexpr int kSmsDelayMs = 2000;

    explicit RegisterState(QObject *parent = nullptr);

    QString fullName;
    PhoneNumber phone;
    QString email;
    QString password;

    AvailabilityCheck phoneCheck;
    AvailabilityCheck emailCheck;

    Observable<bool> showPassword{false};
    Observable<bool> showConfirmation{false};
    Observable<bool> busy{false};
    Observable<bool> registered{false};
    Observable<bool> codeSent{false};
    Observable<int> countdown{kCountdownSeconds};
    Observable<bool> resending{false};
    Observable<bool> resendReady{false};
    // The service refused the code last typed ("wrong_code").
    Observable<bool> wrongCode{false};

    // Ask the service whether the value is taken, once it passes its own format rule; a value that
    // does not is not sent and forgets the earlier answer. `done` runs after an answer only.
    void checkPhoneExists(std::function<void()> done = {});
    void checkEmailExists(std::function<void()> done = {});

    // The submit of the form step (the fields have been checked): completes the availability
    // answers and, when both values are free, sends the code.
    void login();
    // Asks for a new code by SMS after a short wait; `done(true)` when it went out.
    void sendCode(std::function<void(bool sent)> done = {});
    void startCountdown();
    void resendCode();
    // Registers with the typed code; a code the service did not send sets wrongCode.
    void _verifyPin(const QString &typed);

private:
    QTimer m_countdown;
};
