/*
 * Loads web pictures once and hands them to every caller: load answers from memory, queues callers
 * behind a download already running for the same address, or starts one. downloaded passes the
 * bytes to a pool thread to decode; decoded, back on the main thread, fills the memory cache or
 * the failure set and calls each waiting caller whose context still exists. state reads the same
 * three containers.
 */
#include "shell/controls/network_image_cache.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QDir>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QStandardPaths>
#include <QThreadPool>
#include <QTimer>

NetworkImageCache &NetworkImageCache::instance()
{
    // A QPointer, so it reads null if the application object has already deleted the cache as its
    // child.
    static QPointer<NetworkImageCache> cache;
    if (!cache) {
        cache = new NetworkImageCache(QCoreApplication::instance());
        // Ends while the application object is still whole, as the service's network manager does.
        qAddPostRoutine([] { delete cache; });
    }
    return *cache;
}

NetworkImageCache::NetworkImageCache(QObject *parent)
    : QObject(parent), m_network(new QNetworkAccessManager(this))
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::CacheLocation);
    // Without a writable cache folder no disk cache is set, and downloads are not kept between
    // runs.
    if (!folder.isEmpty()) {
        auto *disk = new QNetworkDiskCache(m_network);
        disk->setCacheDirectory(QDir(folder).filePath(QStringLiteral("images")));
        disk->setMaximumCacheSize(kDiskCacheBytes);
        m_network->setCache(disk);
    }
}

bool NetworkImageCache::isWebAddress(const QString &address)
{
    const QUrl url(address.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && !url.host().isEmpty() &&
           (scheme == QLatin1String("http") || scheme == QLatin1String("https"));
}

QImage NetworkImageCache::cached(const QUrl &url) const
{
    const QImage *image = m_images.object(url);
    return image ? *image : QImage();
}

NetworkImageCache::State NetworkImageCache::state(const QUrl &url) const
{
    if (m_images.contains(url))
        return State::ready;
    if (m_waiting.contains(url))
        return State::loading;
    return m_failed.contains(url) ? State::failed : State::none;
}

void NetworkImageCache::load(const QUrl &url, QObject *context, Done done)
{
    if (!isWebAddress(url.toString())) {
        // Even immediate answers go through the event loop bound to context, so done is always
        // called later and never after context is destroyed.
        QTimer::singleShot(0, context,
                           [done = std::move(done)] { done({}, QStringLiteral("not a web address")); });
        return;
    }
    if (const QImage *image = m_images.object(url)) {
        QTimer::singleShot(0, context, [image = *image, done = std::move(done)] { done(image, {}); });
        return;
    }
    const bool loading = m_waiting.contains(url);
    m_waiting[url].append({context, std::move(done)});
    if (loading)
        return;
    // A new download clears an earlier failure, so a failed address can be retried.
    m_failed.remove(url);
    QNetworkRequest request(url);
    // PreferCache uses a disk copy when there is one, even a stale one.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    ++m_requestCount;
    QNetworkReply *reply = m_network->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, url, reply] { downloaded(url, reply); });
}

void NetworkImageCache::downloaded(const QUrl &url, QNetworkReply *reply)
{
    // deleteLater, as the reply is still emitting finished; its bytes are read into the task
    // before it goes.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        decoded(url, {}, reply->errorString());
        return;
    }
    // Decoding a large photo takes long enough to stutter an animation: it runs on a pool thread.
    QPointer<NetworkImageCache> self(this);
    QThreadPool::globalInstance()->start([self, url, bytes = reply->readAll()] {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer);
        const QImage image = reader.read();
        const QString error = image.isNull() ? QStringLiteral("the reply is not a picture") : QString();
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, url, image, error] {
                if (self)
                    self->decoded(url, image, error);
            },
            Qt::QueuedConnection);
    });
}

void NetworkImageCache::decoded(const QUrl &url, const QImage &image, const QString &error)
{
    if (image.isNull())
        m_failed.insert(url);
    else
        m_images.insert(url, new QImage(image), qMax<qsizetype>(1, image.sizeInBytes() / 1024));
    // The waiters are taken out before any is called, so a callback that loads the same address
    // again starts a new queue.
    const QList<Waiter> waiters = m_waiting.take(url);
    for (const Waiter &waiter : waiters) {
        if (waiter.context)
            waiter.done(image, error);
    }
}
