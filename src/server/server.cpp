#include "server/server.h"

#include "server/http_exchange.h"
#include "server/lasting_requests.h"
#include "server/request_report.h"
#include "server/write_ids.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

struct SharedClient
{
    QPointer<QNetworkAccessManager> manager;
    ServiceAddress address;
    std::chrono::milliseconds phaseTimeout = Server::kPhaseTimeout;
};

SharedClient &sharedClient()
{
    static SharedClient client;
    return client;
}

QNetworkRequest runRequest()
{
    QNetworkRequest request(sharedClient().address.runUrl());
    // Sent even when empty (before sign-in); a null value would drop the header.
    const QByteArray token = sessionToken().toUtf8();
    request.setRawHeader("Authorization", token.isNull() ? QByteArray("") : token);
    // The service never redirects; following one could carry the token to another host.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

} // namespace

void Server::run(QObject *context, const QString &action, const QJsonObject &data, Done onDone) const
{
    Q_ASSERT(context);
    QNetworkRequest request = runRequest();
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    const QJsonObject envelope{{QStringLiteral("action"), action}, {QStringLiteral("data"), data}};
    const bool writes = WriteIds::isWrite(action);
    QByteArray writeId;
    if (writes) {
        writeId = WriteIds::idFor(context, action, data);
        request.setRawHeader(WriteIds::kHeader, writeId);
    }
    QNetworkReply *reply =
        networkManager()->post(request, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    new HttpExchange(
        reply, sharedClient().phaseTimeout, writes, {},
        [context, writeId, onDone = std::move(onDone)](const RunResult &result) {
            // Runs while the context is there (the exchange is its child until now).
            if (!writeId.isEmpty() && !result.isFailure())
                WriteIds::answered(context, writeId);
            onDone(result);
        },
        context);
}

void Server::run(QObject *context, const FormData &form, ProgressCallback onProgress, Done onDone) const
{
    Q_ASSERT(context);
    QString error;
    std::unique_ptr<QHttpMultiPart> multiPart = form.toMultiPart(&error);
    if (!multiPart) {
        QTimer::singleShot(0, context, [error, onDone = std::move(onDone)] {
            RequestReport::showFailure(error.isEmpty() ? RequestReport::unknownFailureText() : error);
            onDone(RunResult());
        });
        return;
    }
    QNetworkReply *reply = networkManager()->post(runRequest(), multiPart.get());
    multiPart.release()->setParent(reply);
    new HttpExchange(reply, sharedClient().phaseTimeout, true, std::move(onProgress), std::move(onDone),
                     context);
}

QNetworkAccessManager *Server::networkManager()
{
    QPointer<QNetworkAccessManager> &manager = sharedClient().manager;
    if (!manager) {
        // The context of the requests that outlast their screens is made first: an object's
        // children go in the order they were made, so those requests end while the manager is there.
        LastingRequests::context();
        manager = new QNetworkAccessManager(QCoreApplication::instance());
        // The manager's own thread delivers events through the application object, so the manager
        // ends while that object is still whole: a child of it would end after the application's
        // destructor has run, and an event still on its way then crashes the program at exit.
        qAddPostRoutine([] {
            delete LastingRequests::context();
            delete sharedClient().manager;
        });
    }
    return manager;
}

ServiceAddress Server::serviceAddress()
{
    return sharedClient().address;
}

void Server::setServiceAddress(const ServiceAddress &address)
{
    sharedClient().address = address;
}

void Server::setPhaseTimeout(std::chrono::milliseconds timeout)
{
    sharedClient().phaseTimeout = timeout;
}

const Server &server()
{
    static const Server instance;
    return instance;
}
