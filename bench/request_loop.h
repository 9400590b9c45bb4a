#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrl>

#include <functional>

// Sends the request made by body (its argument: how many went before), one after the other on its
// own connection, until stopped; counts those answered with an error.
class RequestLoop
{
public:
    RequestLoop(const QUrl &base, QByteArray token, std::function<QJsonObject(int)> body)
        : m_url(base.resolved(QUrl(QStringLiteral("/run")))), m_token(std::move(token)),
          m_body(std::move(body))
    {}

    void start() { next(); }
    void stop() { m_stopped = true; }
    int done() const { return m_done; }
    // Whether a request is on its way (one may still be after stop()).
    bool running() const { return m_running; }
    int refused() const { return m_refused; }

private:
    void next()
    {
        if (m_stopped)
            return;
        QNetworkRequest request(m_url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", m_token);
        QNetworkReply *reply =
            m_network.post(request, QJsonDocument(m_body(m_done)).toJson(QJsonDocument::Compact));
        m_running = true;
        QObject::connect(reply, &QNetworkReply::finished, reply, [this, reply] {
            reply->deleteLater();
            m_running = false;
            if (QJsonDocument::fromJson(reply->readAll()).object().contains("error"))
                ++m_refused;
            ++m_done;
            next();
        });
    }

    QUrl m_url;
    QByteArray m_token;
    std::function<QJsonObject(int)> m_body;
    QNetworkAccessManager m_network;
    bool m_stopped = false;
    bool m_running = false;
    int m_done = 0;
    int m_refused = 0;
};
