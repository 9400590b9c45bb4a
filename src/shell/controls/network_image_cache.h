#pragma once

#include <QCache>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QUrl>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// The one loader of pictures from the web (avatars, photos, logos, file pictures). Decoded pictures
// stay in memory for the whole run while they fit (the least recently used leave first) and the
// downloads in a disk cache between runs. One download serves everyone who asks for the same address
// meanwhile; decoding runs off the user-interface thread. Only http and https addresses are
// fetched: a local path, file://, a network share or any other scheme is refused without a request.
// The downloads are plain GET requests that carry no sign-in token.
class NetworkImageCache : public QObject
{
    Q_OBJECT
public:
    // A null image and the failure's text when the picture could not be had.
    using Done = std::function<void(const QImage &image, const QString &error)>;

    enum class State { none, loading, ready, failed };

    static constexpr qsizetype kCapacityKiB = 64 * 1024;
    static constexpr qint64 kDiskCacheBytes = 200 * 1024 * 1024;

    static NetworkImageCache &instance();

    // True for an absolute http or https address with a host: the only ones fetched.
    static bool isWebAddress(const QString &address);

    // Calls `done` later with the picture at `url`, unless `context` is gone by then. An address that
    // is not a web address fails at once, without a request.
    void load(const QUrl &url, QObject *context, Done done);

    // The picture at `url` when it is in memory now; null otherwise.
    QImage cached(const QUrl &url) const;
    State state(const QUrl &url) const;

    // The manager the downloads go through (its own, with the disk cache).
    QNetworkAccessManager *networkManager() const { return m_network; }
    // How many downloads were started so far.
    int requestCount() const { return m_requestCount; }

private:
    explicit NetworkImageCache(QObject *parent);

    struct Waiter
    {
        QPointer<QObject> context;
        Done done;
    };

    void downloaded(const QUrl &url, QNetworkReply *reply);
    void decoded(const QUrl &url, const QImage &image, const QString &error);

    QNetworkAccessManager *m_network;
    QCache<QUrl, QImage> m_images{kCapacityKiB};
    QHash<QUrl, QList<Waiter>> m_waiting;
    QSet<QUrl> m_failed;
    int m_requestCount = 0;
};
