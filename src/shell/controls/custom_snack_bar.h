#pragma once

#include "server/notifier.h"
#include "shell/controls/toast_card.h"

// The program's toasts: red error toasts that stay until closed (the one telling that the service is
// out of reach also goes once the service answers again) and green success toasts that close
// themselves, stacked at the top centre of the program window. Holds nothing; make one at each use.
// Installed as the request layer's notifier, it also shows the wrong-credentials alert.
class CustomSnackBar : public Notifier
{
public:
    void error(const QString &message, const QString &title = {}, const QString &errorCode = {}) override;
    void unreachable(const QString &message, const QString &title) override;
    void success(const QString &message, const QString &title = {}, int seconds = kSuccessSeconds) override;
    void wrongCredentials(const CredentialsAlert &alert) override;

    // A success toast with a button that does one more thing (opens the folder of a saved file);
    // it stays a little longer than a plain one, to leave time for the button.
    static constexpr int kActionSeconds = 8;
    void successWithAction(const QString &message, const QString &title, const ToastCard::Action &action);

    // The same toasts at the bottom centre of the window, stacked upwards.
    void errorAtBottom(const QString &message, const QString &title = {});
    void successAtBottom(const QString &message, const QString &title, int seconds);
};
