#pragma once

#include <QObject>

// The limits on failed sign-ins and on messages trip, and lift once their window has passed.
// Time stands still on the program's clock and moves only when a test advances it, so that slow
// password checks on a loaded machine change nothing.
class LimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void failedSignIns_data();
    void failedSignIns();
    void repeatedFailuresSlowAnAccountDown();
    void messages_data();
    void messages();
};
