#pragma once

#include "utils/observable.h"

#include <QObject>
#include <QString>

#include <functional>

// What the password-reset page holds: the busy flag and the two shown-in-clear flags; the page
// gives it the texts when it sends.
class ResetPasswordState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Observable<bool> showPassword{false};
    Observable<bool> showConfirmation{false};
    Observable<bool> busy{false};

    static QString codeRule(const QString &text);
    static QString newPasswordRule(const QString &text);
    static QString confirmationRule(const QString &confirmation, const QString &newPassword);

    // Sends the code and the new password (both trimmed) a second after the press, to the channel
    // and address of the last reset-code request; `onSuccess` runs after the success toast.
    void resetPassword(const QString &code, const QString &newPassword, std::function<void()> onSuccess);
};
