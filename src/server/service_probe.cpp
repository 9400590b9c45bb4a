/*
 * Asks the service one question and reports the outcome through `answered` or `unanswered`. The
 * question is a compact JSON POST to the run URL. `m_reply` holds the reply under way: `ask` does
 * nothing while it is set, and the finished handler clears it before emitting. `cancel` clears it,
 * disconnects the reply and aborts it, so a dropped question never emits.
 */
#include "server/service_probe.h"

#include "server/server.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

ServiceProbe::ServiceProbe(QObject *parent) : QObject(parent) {}

ServiceProbe::~ServiceProbe()
{
    cancel();
}

void ServiceProbe::ask()
{
    if (m_reply)
        return;
    QNetworkRequest request(Server::serviceAddress().runUrl());
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    // Redirects are not followed, so the probe judges only the first reply it gets.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    // If no data moves for kTimeout, Qt aborts the reply; it then finishes with an error and
    // counts as unanswered.
    request.setTransferTimeout(int(kTimeout.count()));
    const QJsonObject envelope{{QStringLiteral("action"), QStringLiteral("kv.public")},
                               {QStringLiteral("data"), QJsonObject{{"key", "cv_versions"}}}};
    QNetworkReply *reply =
        Server::networkManager()->post(request, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
    m_reply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply] {
        reply->deleteLater();
        // A finished signal from a reply that is no longer the current one is ignored; that reply
        // is still scheduled for deletion just above.
        if (reply != m_reply)
            return;
        m_reply = nullptr;
        // Any answer of the service's own (a gateway in front of it answers 502 or 504 when it is away).
        if (reply->error() == QNetworkReply::NoError)
            Q_EMIT answered();
        else
            Q_EMIT unanswered();
    });
}

void ServiceProbe::cancel()
{
    QNetworkReply *reply = m_reply;
    m_reply = nullptr;
    if (!reply)
        return;
    reply->disconnect(this);
    reply->abort();
    reply->deleteLater();
}
