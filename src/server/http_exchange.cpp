#include "server/http_exchange.h"

#include "server/push_channel.h"
#include "server/request_report.h"
#include "utils/app_locale.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>

namespace {

// Failures the network layer could not put into any category of its own.
bool isUnclassified(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::UnknownProxyError:
    case QNetworkReply::ProtocolFailure:
        return true;
    default:
        return false;
    }
}

// Failures of a request that never reached the service: nothing listens at its address, the address
// cannot be found or reached (the network layer reports an unreachable host or network as an
// unknown network error), or no connection came up in time.
bool isUnreachable(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TimeoutError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
        return true;
    default:
        return false;
    }
}

// The answers of a gateway in front of the service when the service behind it is down, does not
// take the request or does not answer it in time. The service itself answers 503 only when it
// takes no more connections.
bool isGatewayAnswer(int status)
{
    return status == 502 || status == 503 || status == 504;
}

} // namespace

HttpExchange::HttpExchange(QNetworkReply *reply, std::chrono::milliseconds phaseTimeout, bool writes,
                           Progress onProgress, Done onDone, QObject *context)
    : QObject(context), m_reply(reply), m_writes(writes), m_onProgress(std::move(onProgress)),
      m_onDone(std::move(onDone))
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(phaseTimeout);
    connect(&m_idleTimer, &QTimer::timeout, this, &HttpExchange::onTimeout);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &HttpExchange::onUploadProgress);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &HttpExchange::enterReceiving);
    connect(m_reply, &QNetworkReply::downloadProgress, this, &HttpExchange::enterReceiving);
    connect(m_reply, &QNetworkReply::finished, this, &HttpExchange::onFinished);
    m_idleTimer.start();
}

HttpExchange::~HttpExchange()
{
    // Destroyed before the reply finished (the caller's context is gone): stop it without a word.
    // The reply goes later, as this may run inside one of its own signals.
    if (!m_reply)
        return;
    m_reply->disconnect(this);
    if (m_reply->isRunning())
        m_reply->abort();
    m_reply->deleteLater();
}

void HttpExchange::enterReceiving()
{
    m_phase = Phase::receiving;
    m_idleTimer.start();
}

void HttpExchange::onUploadProgress(qint64 sent, qint64 total)
{
    if (total > 0 && sent == total)
        enterReceiving();
    else
        m_idleTimer.start();
    // Last, and from a copy: the caller may close its screen (and so end this exchange) from its
    // progress callback.
    if (m_onProgress && total > 0) {
        const Progress onProgress = m_onProgress;
        onProgress(sent, total);
    }
}

void HttpExchange::onTimeout()
{
    m_timedOut = true;
    m_reply->abort();
}

void HttpExchange::onFinished()
{
    m_idleTimer.stop();
    // From here on the caller's callback decides; it may even destroy the context we belong to.
    setParent(nullptr);
    deleteLater();

    if (!m_timedOut && m_reply->error() == QNetworkReply::NoError) {
        // The service answers: a push channel waiting for it need not wait out its delay.
        socketChannel().serviceAnswered();
        m_onDone(RunResult::fromBody(m_reply->readAll()));
        return;
    }
    reportFailure();
    m_onDone(RunResult());
}

void HttpExchange::reportFailure()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!m_timedOut && status >= 400 && !isGatewayAnswer(status)) {
        // The service refused the request itself (too large, no such path): its own error text when
        // it gives one, else no more than that it failed.
        const QJsonDocument body = QJsonDocument::fromJson(m_reply->readAll());
        const QJsonValue error = body.object().value(QLatin1String("error"));
        if (body.isObject() && !error.isUndefined())
            RequestReport::showErrorReply(error);
        else
            RequestReport::showFailure(RequestReport::unknownFailureText());
        return;
    }
    const QNetworkReply::NetworkError error = m_reply->error();
    const bool unheard =
        m_timedOut || status != 0 || error == QNetworkReply::RemoteHostClosedError || isUnreachable(error);
    if (!unheard) {
        // Neither an answer nor a way of not getting one (a certificate refused, a reply the network
        // layer cannot read).
        if (isUnclassified(error)) {
            const QString text =
                AppLocale().getLang(QStringLiteral("Bağlantı hatası"), QStringLiteral("L49"));
            RequestReport::showFailure(
                m_reply->errorString().isEmpty() ? text : text + QLatin1Char(' ') + m_reply->errorString());
        } else {
            RequestReport::showFailure(RequestReport::unknownFailureText());
        }
        return;
    }
    // Not heard from the service. A write may still have reached it unless its connection never came
    // up or the gateway says the service did not take it.
    const bool neverSent = status == 503 || (status == 0 && !m_timedOut && isUnreachable(error));
    if (m_writes && !neverSent)
        RequestReport::showUnsureWrite();
    else
        RequestReport::showUnreachable();
}
