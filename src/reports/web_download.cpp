/*
 * Fetches an http or https address with a GET on the server's shared network manager and passes
 * the body, or a failure text, to `done` in the caller's context. A refused address is answered
 * through the event loop instead of at once, so `done` never runs inside `get` itself, whichever
 * way the request ends.
 */
#include "reports/web_download.h"

#include "server/server.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QTimer>

namespace {

constexpr int kIdleMs = 30000;

} // namespace

bool WebDownload::isWebAddress(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() && (scheme == u"http" || scheme == u"https");
}

void WebDownload::get(const QUrl &url, QObject *context, Done done)
{
    if (!isWebAddress(url)) {
        // A zero-delay timer queued on `context` delivers the refusal after `get` returns, like a
        // network answer would; if `context` is destroyed first, `done` is never called.
        QTimer::singleShot(0, context, [url, done = std::move(done)] {
            done({}, QStringLiteral("Yalnızca http ve https adresleri indirilebilir: ") +
                         url.toDisplayString(QUrl::RemoveUserInfo));
        });
        return;
    }
    QNetworkRequest request(url);
    // The timeout counts time without any data moving, not the whole download, so a slow but
    // steady transfer is not cut off.
    request.setTransferTimeout(kIdleMs);
    QNetworkReply *reply = Server::networkManager()->get(request);
    // The reply ends with its caller: a closed window aborts its download.
    reply->setParent(context);
    QObject::connect(reply, &QNetworkReply::finished, context, [reply, done = std::move(done)] {
        // Deferred deletion, because the reply is still read below in this same slot.
        reply->deleteLater();
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError)
            return done({}, reply->errorString());
        // Only a 2xx status passes; a reply without an HTTP status reads as 0 and fails here too,
        // e.g. as "HTTP 0".
        if (status < 200 || status > 299)
            return done({}, QStringLiteral("HTTP %1").arg(status));
        done(reply->readAll(), {});
    });
}
