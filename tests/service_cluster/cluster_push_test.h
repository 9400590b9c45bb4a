#pragma once

#include <QObject>

// Pushes between two instances on one database: every write reaches every authenticated socket
// of its company on either instance, once and in commit order; ended sessions and lost listening
// connections; what the instances keep of pushed records between them.
class ClusterPushTest : public QObject
{
    Q_OBJECT

private slots:
    void pushesReachEveryInstanceOnceInCommitOrder();
    void audienceIsAppliedOnEachInstance();
    void endedSessionsCloseOnEveryInstance();
    void lostListenerMakesClientsReload();
    void batchesKeepNoRecordTexts();
};
