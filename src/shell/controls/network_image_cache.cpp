#include "shell/controls/network_image_cache.h"

#include "server/server.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

NetworkImageCache &NetworkImageCache::instance()
{
    static QPointer<NetworkImageCache> cache;
    if (!cache)
        cache = new NetworkImageCache(QCoreApplication::instance());
    return *cache;
}

NetworkImageCache::NetworkImageCache(QObject *parent) : QObject(parent) {}

void NetworkImageCache::load(const QUrl &url, QObject *context, Done done)
{
    if (const QImage *image = m_images.object(url)) {
        QTimer::singleShot(0, context, [image = *image, done = std::move(done)] { done(image, {}); });
        return;
    }
    const bool downloading = m_waiting.contains(url);
    m_waiting[url].append({context, std::move(done)});
    if (downloading)
        return;
    QNetworkReply *reply = Server::networkManager()->get(QNetworkRequest(url));
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { finished(url, reply); });
}

void NetworkImageCache::finished(const QUrl &url, QNetworkReply *reply)
{
    reply->deleteLater();
    QImage image;
    QString error;
    if (reply->error() != QNetworkReply::NoError) {
        error = reply->errorString();
    } else if (!image.loadFromData(reply->readAll())) {
        error = QStringLiteral("the reply is not a picture");
    } else {
        m_images.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    }
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(image, error);
    }
}
