#pragma once

#include <QObject>

// Connections and bodies sent to wear the service down: stalled and idle connections, more of
// them than descriptors allow, bodies built to be slow to decode, push sockets that never read,
// malformed tokens, one client address or one company holding the connection slots, churn of
// connections that never sign in, one client address holding the request buffer; and
// what these bounds must leave alone: sockets that read, an office's signed-in push sockets.
class ConnectionAbuseTest : public QObject
{
    Q_OBJECT

private slots:
    void stalledUploadsAreClosedAndFreed();
    void bufferedBytesAreCapped();
    void idleConnectionsLeaveRoomForClients();
    void exhaustedDescriptorsPauseAccepting();
    void slowBodiesAreRefusedBeforeDecoding_data();
    void slowBodiesAreRefusedBeforeDecoding();
    void nonCanonicalTokensAreRefused_data();
    void nonCanonicalTokensAreRefused();
    void pushSocketThatNeverReadsIsClosed();
    void closedPushSocketsFreeTheirPlaces();
    void strangerAtTheCapLeavesRoomForOthers_data();
    void strangerAtTheCapLeavesRoomForOthers();
    void pushSocketsOfOneLoginAreCapped();
    void quietPushSocketIsClosed();
    void tricklingRequestIsClosed();
    void tokenlessBodyIsRefusedBeforeItComes();
    void strangerHoldsOnlyItsShareOfTheBuffer();
    void pushBacklogIsBoundedPerLoginAndCompany_data();
    void pushBacklogIsBoundedPerLoginAndCompany();
    void largePushToManyLoginsClosesNone();
    void officePushSocketsOutlastCrowds_data();
    void officePushSocketsOutlastCrowds();
    void connectionsHaveAShortTimeToSignIn();
    void crowdingCompaniesLeaveRoomForOthers_data();
    void crowdingCompaniesLeaveRoomForOthers();
    void signInOutlastsUnsignedChurn();
};
