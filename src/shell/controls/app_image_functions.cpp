/*
 * Decodes, resizes and re-encodes oversized images for upload. reduceImageQualityAndSize hands the
 * bytes to the global thread pool and reports through a promise-backed future. The worker's
 * shrink() passes small or undecodable bytes through and otherwise calls shrinkLargeImage, which
 * lowers JPEG quality step by step.
 */
#include "shell/controls/app_image_functions.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPromise>
#include <QThreadPool>

namespace {

constexpr int kLowestQuality = 50;

QByteArray encodeJpeg(const QImage &image, int quality)
{
    QByteArray encoded;
    QBuffer buffer(&encoded);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.write(image);
    return encoded;
}

QByteArray shrink(const QByteArray &bytes, int width, int height)
{
    if (bytes.size() <= kLargestUpload)
        return bytes;
    QString error;
    const QImage image = decodeUpright(bytes, &error);
    if (image.isNull()) {
        qWarning().noquote() << "Resim çözülemedi, küçültülmeden bırakıldı:" << error;
        return bytes;
    }
    return shrinkLargeImage(image, width, height);
}

} // namespace

QImage decodeUpright(const QByteArray &bytes, QString *error)
{
    QBuffer source;
    source.setData(bytes);
    QImageReader reader(&source);
    reader.setAutoTransform(true);
    const QImage image = reader.read();
    if (image.isNull() && error)
        *error = reader.errorString();
    return image;
}

QByteArray shrinkLargeImage(const QImage &image, int width, int height)
{
    // Nearest-pixel scaling to exactly width × height, aspect ratio not kept.
    const QImage resized = image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    QByteArray result;
    int quality = 100;
    do {
        // Quality drops by a tenth each pass, truncated: 100 gives 90, then 81, 72 (from 72.9),
        // 64, 57, 51 and 45. The loop ends after 45 because it is not above kLowestQuality, even
        // if that encoding is still too large.
        quality = int(quality - quality * 0.1);
        result = encodeJpeg(resized, quality);
    } while (result.size() > kLargestUpload && quality > kLowestQuality);
    return result;
}

QFuture<QByteArray> reduceImageQualityAndSize(const QByteArray &bytes, int width, int height)
{
    // Shared so the worker lambda keeps the promise alive after this function returns.
    auto promise = std::make_shared<QPromise<QByteArray>>();
    QFuture<QByteArray> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, bytes, width, height] {
        promise->addResult(shrink(bytes, width, height));
        promise->finish();
    });
    return future;
}
