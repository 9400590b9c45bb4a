#pragma once

#include "delaying_proxy.h"
#include "recording_notifier.h"
#include "request_recorder.h"
#include "scripted_http_server.h"
#include "test_service.h"

#include "server/run_result.h"

#include <QFuture>
#include <QJsonObject>
#include <QObject>

#include <memory>

// Turns the event loop until `done` finishes (the test fails after 20 seconds). Unlike QTRY_ and
// qWaitFor, which sleep between turns, it lets in-process servers and the client run at full speed.
void waitFor(const QFuture<void> &done);

class TestServer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    // the service address setting
    void resolveAddress_data();
    void resolveAddress();

    // the envelope and the replies, against a scripted server
    void envelopeAndToken();
    void replyShapes_data();
    void replyShapes();
    void transportFailures_data();
    void transportFailures();
    void unreachableInTheUserLanguage();
    void receiveTimeout();
    void tokenStaysWithTheService();
    void closedContextGetsNoCallback();
    void closingFromProgressEndsTheUpload();
    void requestReactions_data();
    void requestReactions();
    void errorReplyToast_data();
    void errorReplyToast();

    // every request class against the real service, through the recording proxy
    void listsFollowPages();
    void filterDeliversToEachCaller();
    void errorCodesShowTurkishTexts();
    void refusedWriteShowsForbidden();
    void namedQueryPagesInsideData();
    void recordWriteAndArchive();
    void signIn();
    void wrongCredentials_data();
    void wrongCredentials();
    void folders();
    void base64Upload();
    void multipartUpload();
    void moveAndRemove();
    void pushChannelPassesTheProxy();

    // a gateway's answers, cut connections and lost answers
    void gatewayFaultsAreTheServiceAway_data();
    void gatewayFaultsAreTheServiceAway();

private:
    // Runs `action` against the current service address and waits for its result.
    RunResult runAndWait(const QString &action, const QJsonObject &data = {});
    void useScriptedServer();
    // Starts the real service (pages of two records) behind the recording proxy, signed in as its
    // company's manager.
    void useService();

    RecordingNotifier m_notifier;
    std::unique_ptr<ScriptedHttpServer> m_scripted;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
};
