#pragma once

#include <QString>

// What the wrong-credentials alert shows. The texts are already in the user's language.
struct CredentialsAlert
{
    QString title;
    QString text;
    QString buttonText;
};

// How the request layer tells the user about outcomes without knowing any widget. The toast layer
// installs the program's notifier with `setNotifier`; tests install one that records what it is told.
class Notifier
{
public:
    static constexpr int kSuccessSeconds = 5;

    virtual ~Notifier() = default;

    // A red toast that stays until the user closes it. A non-empty `errorCode` is shown under the
    // message as "# " followed by the code; an empty `title` gives an empty heading.
    virtual void error(const QString &message, const QString &title, const QString &errorCode) = 0;

    // The red toast of a service out of reach. Like `error`, except that it also goes by itself once
    // the service answers again (a request, the push channel's question, the channel open again or
    // refused for the company's many connections): what it says is no longer true.
    virtual void unreachable(const QString &message, const QString &title) { error(message, title, {}); }

    // A green toast that closes itself after `seconds` seconds.
    virtual void success(const QString &message, const QString &title, int seconds) = 0;

    // The error alert shown after a sign-in with wrong credentials: one button that closes it, no
    // closing by a click outside or the back key. Returns at once.
    virtual void wrongCredentials(const CredentialsAlert &alert) = 0;
};

// The installed notifier; until one is installed, a notifier that writes to the debug log.
Notifier &notifier();

// Installs `notifier` (the caller keeps ownership and uninstalls it with nullptr before deleting it).
void setNotifier(Notifier *notifier);
