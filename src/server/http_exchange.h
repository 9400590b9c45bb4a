#pragma once

#include "server/run_result.h"

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <chrono>
#include <functional>

// One request to the service from sending to its result.
//
// It owns its reply. Each phase (sending the body, then waiting for the reply) may stay idle for at
// most the phase time-out: progress in a phase restarts its window, so a large upload that keeps
// moving is never cut off. A failure is shown to the user here before the result (a failure) is
// handed on. Every way of not hearing from the service (nobody at the address, a gateway's 502, 503
// or 504, a connection closed before the answer, no answer in time) is one toast that goes once the
// service answers again; a write whose request went out whole may have been stored all the same, and
// says so instead. An error status shows only the service's own error text, never a body of
// someone else's (a gateway's HTML page).
//
// The exchange is a child of its caller's context: when the context is destroyed first, the reply is
// aborted and nothing is reported. The reply stays the network manager's, so that an exchange that
// outlives the manager (a context that ends with the program) finds it gone instead of touching it.
class HttpExchange : public QObject
{
    Q_OBJECT
public:
    using Done = std::function<void(const RunResult &)>;
    using Progress = std::function<void(qint64 sent, qint64 total)>;

    // `writes`: the request may store something, so an answer lost after it went out leaves that
    // open.
    HttpExchange(QNetworkReply *reply, std::chrono::milliseconds phaseTimeout, bool writes,
                 Progress onProgress, Done onDone, QObject *context);
    ~HttpExchange() override;

private:
    enum class Phase { sending, receiving };

    void enterReceiving();
    void onUploadProgress(qint64 sent, qint64 total);
    void onTimeout();
    void onFinished();
    void reportFailure();

    QPointer<QNetworkReply> m_reply;
    QTimer m_idleTimer;
    Phase m_phase = Phase::sending;
    bool m_timedOut = false;
    bool m_writes = false;
    Progress m_onProgress;
    Done m_onDone;
};
