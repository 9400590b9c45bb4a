#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <functional>

class QNetworkReply;

// Pictures downloaded from the web, kept for the whole run while they fit (the least recently used
// leave first). One download serves everyone who asks for the same address meanwhile. The downloads
// are plain GET requests that carry no sign-in token.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    // A null image and the failure's text when the picture could not be had.
    using Done = std::function<void(const QImage &image, const QString &error)>;

    static constexpr qsizetype kCapacityKiB = 64 * 1024;

    static NetworkImageCache &instance();

    // Calls `done` later with the picture at `url`, unless `context` is gone by then.
    void load(const QUrl &url, QObject *context, Done done);

private:
    explicit NetworkImageCache(QObject *parent);

    struct Waiter
    {
        QPointer<QObject> context;
        Done done;
    };

    void finished(const QUrl &url, QNetworkReply *reply);

    QCache<QUrl, QImage> m_images{kCapacityKiB};
    QHash<QUrl, QList<Waiter>> m_waiting;
};
