#pragma once

#include "../server/recording_notifier.h"

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_service.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

class TestServerPush : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // routing of pushed records
    void routesEachCollection_data();
    void routesEachCollection();
    void everyPushedCollectionHasARoute();
    void ignoredFrames_data();
    void ignoredFrames();
    void listFrameRoutesEachRecord();
    void pushReplacesInPlace();
    void recentListKeepsItsWindow_data();
    void recentListKeepsItsWindow();
    void debounceTellsEveryRecordOnce_data();
    void debounceTellsEveryRecordOnce();
    void burstOfPushesNoticedWithinASecond();
    void loginRecords_data();
    void loginRecords();

    // the start-up list loads
    void ledgerWindow_data();
    void ledgerWindow();
    void listLoadsFillEveryList();
    void listLoadFailureChangesNothing_data();
    void listLoadFailureChangesNothing();

    // the push channel against the real service
    void channelDeliversCompanyWrites();
    void channelReconnectsAfterRestart();
    void channelBackOnceTheServiceAnswers_data();
    void channelBackOnceTheServiceAnswers();
    void reloadKeepsPushesOfItsLoads();
    void stopSocketEndsEverything();
    void channelRefusedForItsCompanyWaitsCrowded();
    void heldFramesWaitForRelease();
    void channelBackBehindAGateway_data();
    void channelBackBehindAGateway();
    void channelFollowsTheServiceAtRandom();
    void slowUpgradeStillConnects_data();
    void slowUpgradeStillConnects();

    // balance updates
    void updateBalancesWireOrder_data();
    void updateBalancesWireOrder();

    // file helpers
    void fileNameWithoutExtension_data();
    void fileNameWithoutExtension();
    void fileIcon_data();
    void fileIcon();

private:
    // Starts the service with one company and signs its manager in.
    void useService();
    // The same over a data folder that outlives the service: once `m_service` is reset,
    // `startServiceAgain` starts it on the same port over the same data.
    void useRestartableService();
    void startServiceAgain();
    void signIn();
    void recordRequests();
    void useGateway(DelayingProxy::WhenServiceAway whenAway);

    RecordingNotifier m_notifier;
    std::unique_ptr<QTemporaryDir> m_dataDir;
    quint16 m_port = 0;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
};
