#pragma once

#include <QObject>

// The corvana-service program itself: killed with SIGKILL in the middle of a stream of writes,
// started again on the same data folder (and database), it has kept every acknowledged write, whole.
class DurabilityTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void killDuringWritesLosesNothing();
    void refusesPlainHttpOffLoopback();
};
