#pragma once

#include "utils/observable.h"

#include <QObject>

// What the welcome screen after registration holds: the busy flag of its start button.
class WelcomeScreenState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    Observable<bool> busy{false};

    // Signs the new manager in with the credentials the registration stored, dropping the
    // registration's own token first.
    void start();
};
