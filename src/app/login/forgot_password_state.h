#pragma once

#include "app/login/availability_check.h"
#include "app/login/phone_number.h"
#include "utils/observable.h"

#include <QObject>
#include <QString>

#include <functional>

// What the forgotten-password page holds: the chosen channel, the answers of the registration
// checks of each channel and the busy flag. The page validates its forms, again after each check.
class ForgotPasswordState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Observable<QString> channel{QStringLiteral("email")};
    // "taken" is the answer that the address belongs to a registered user.
    AvailabilityCheck email;
    AvailabilityCheck phone;
    Observable<bool> busy{false};

    // Asks whether the address belongs to a user, then asks for a reset code when it does.
    // `onSent` runs after the success toast once the code has gone out.
    void sendEmail(const QString &address, std::function<void()> onSent);
    void sendPhone(const PhoneNumber &number, std::function<void()> onSent);

    void checkEmailExists(const QString &address, std::function<void()> done = {});
    void checkPhoneExists(const PhoneNumber &number, std::function<void()> done = {});

private:
    void requestCode(const QJsonObject &data, const QString &type, const QString &address,
                     const QString &toastText, std::function<void()> onSent);
};
