#pragma once

#include <QObject>

// The "/ws" push hub: authentication, keep-alive answers, and who receives which record (worked
// out without waiting for the store).
class PushTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pushesReachOwnCompanyOnly();
    void listPushIsOneFrame();
    void failedRequestPushesNothing();
    void failedPushKeepsCommittedWrite();
    void refusedSockets_data();
    void refusedSockets();
    void silentSocketIsClosed();
    void socketClosesWhenItsTokenExpires();
    void answersPingAndChannelList();
    void otherPathIsClosed();
    void oversizedFrameClosesSocket();
    void loginPushLeavesTheEventLoopFree();
};
