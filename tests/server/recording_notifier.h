/*
 * Test double for the program's notifier: the constructor registers it through setNotifier and the
 * destructor clears that registration. In between, each error, success and credentials alert is
 * appended to a public list that tests read and empty with clear.
 */
#pragma once

#include "server/notifier.h"

#include <QList>

// Installs itself as the program's notifier for its lifetime and keeps what it was told.
class RecordingNotifier final : public Notifier
{
public:
    struct Toast
    {
        QString message;
        QString title;
        QString errorCode;
    };

    RecordingNotifier() { setNotifier(this); }
    ~RecordingNotifier() override { setNotifier(nullptr); }

    void error(const QString &message, const QString &title, const QString &errorCode) override
    {
        errors.append({message, title, errorCode});
    }
    void success(const QString &message, const QString &title, int) override
    {
        // Success toasts carry no error code, and the int argument is dropped.
        successes.append({message, title, {}});
    }
    void wrongCredentials(const CredentialsAlert &alert) override { alerts.append(alert); }

    void clear()
    {
        errors.clear();
        successes.clear();
        alerts.clear();
    }

    QList<Toast> errors;
    QList<Toast> successes;
    QList<CredentialsAlert> alerts;
};
