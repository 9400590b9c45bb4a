#pragma once

#include <QObject>

// The limits on failed sign-ins and on messages trip, and lift once their window has passed.
class LimitsTest : public QObject
{
    Q_OBJECT

private slots:
    void failedSignIns_data();
    void failedSignIns();
    void repeatedFailuresSlowAnAccountDown();
    void messages_data();
    void messages();
};
