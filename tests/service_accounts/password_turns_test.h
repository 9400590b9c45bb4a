#pragma once

#include <QObject>

// The turns of requests on the password workers, in the order the workers take them.
class PasswordTurnsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void lanesTakeTurns_data();
    void lanesTakeTurns();
    void unknownUserHoldsAWorker();
    // The count of a lane's proven sign-ins by which the proven lanes go: it halves every half-life.
    void recencyFades_data();
    void recencyFades();
};
