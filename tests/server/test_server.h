#pragma once

#include "recording_notifier.h"
#include "scripted_http_server.h"

#include "server/run_result.h"

#include <QJsonObject>
#include <QObject>

#include <memory>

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
    void receiveTimeout();
    void closedContextGetsNoCallback();
    void requestReactions_data();
    void requestReactions();

private:
    // Runs `action` against the current service address and waits for its result.
    RunResult runAndWait(const QString &action, const QJsonObject &data = {});
    void useScriptedServer();

    RecordingNotifier m_notifier;
    std::unique_ptr<ScriptedHttpServer> m_scripted;
};
