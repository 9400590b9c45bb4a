#pragma once

#include "server/request_report.h"

#include <QFuture>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QPromise>

#include <functional>
#include <memory>

using ErrorCallback = std::function<void()>;
using ObjectCallback = std::function<void(const QJsonObject &reply)>;
using ListCallback = std::function<void(const QJsonArray &records)>;
using BoolCallback = std::function<void(bool answer)>;
using TextCallback = std::function<void(const QString &text)>;
using ProgressCallback = std::function<void(qint64 sent, qint64 total)>;

// Runs `step` once `completion` has finished, provided `context` still lives. A request's completion
// finishes as well when the caller's context is destroyed and drops the request; QFuture::then with a
// context does not allow for that (Qt asserts that the context is still there).
template<typename Step> void whenFinished(QFuture<void> completion, const QObject *context, Step step)
{
    completion.then([context = QPointer<const QObject>(context), step = std::move(step)]() mutable {
        if (context)
            step();
    });
}

// One run of a request class, shared by the steps of that run.
//
// Its completion finishes once nothing more can happen: after the last callback, or when the run is
// dropped because its caller's context is gone. `guard` runs a step so that nothing it throws reaches
// the event loop: the failure is shown with the unknown-error toast and the error callback runs.
class RequestCall
{
public:
    static std::shared_ptr<RequestCall> start(ErrorCallback onError,
                                              const QString &failureTitle = RequestReport::kOopsTitle);
    ~RequestCall();

    QFuture<void> future() { return m_promise.future(); }

    void guard(const std::function<void()> &step);
    // A failure inside the request itself (bad input, a reply of an unexpected shape): written to the
    // debug log, shown with the unknown-error toast, then the error callback.
    void reject(const QString &reason);
    // Calls the caller's error callback (a failure already shown, or one shown with no toast).
    void fail();

private:
    RequestCall(ErrorCallback onError, const QString &failureTitle);

    ErrorCallback m_onError;
    QString m_failureTitle;
    QPromise<void> m_promise;
};
