#include "write_stream.h"

#include <QJsonDocument>
#include <QNetworkReply>

WriteStream::WriteStream(QUrl base, QByteArray token, int count, Request request)
    : m_base(std::move(base)), m_token(std::move(token)), m_count(count), m_request(std::move(request))
{}

void WriteStream::start()
{
    sendNext();
}

void WriteStream::resume(const QUrl &base)
{
    m_base = base;
    m_stalled = false;
    sendNext();
}

void WriteStream::sendNext()
{
    if (m_next >= m_count || m_stalled)
        return;
    const int n = m_next++;
    QNetworkRequest request(m_base.resolved(QUrl(QStringLiteral("/run"))));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", m_token);
    QNetworkReply *reply =
        m_network.post(request, QJsonDocument(m_request(n)).toJson(QJsonDocument::Compact));
    ++m_inFlight;
    QElapsedTimer timer;
    timer.start();
    connect(reply, &QNetworkReply::finished, this, [this, reply, n, timer] {
        reply->deleteLater();
        --m_inFlight;
        if (reply->error() != QNetworkReply::NoError) {
            m_stalled = true;
            return;
        }
        m_durations.append(timer.elapsed());
        const QJsonObject answer = QJsonDocument::fromJson(reply->readAll()).object();
        if (answer.contains(QStringLiteral("error"))) {
            ++m_refused;
        } else {
            m_acknowledged.insert(n, answer);
            emit acknowledgedOne();
        }
        sendNext();
    });
}
