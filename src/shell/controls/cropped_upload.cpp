#include "shell/controls/cropped_upload.h"

#include "shell/controls/app_image_functions.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QImageWriter>
#include <QPromise>
#include <QThreadPool>

#include <memory>
#include <optional>

namespace {

// A buffer that refuses every write beyond `limit` bytes, so that an encoder gives up as soon as
// its result is known to be too large.
class CappedBuffer : public QBuffer
{
public:
    explicit CappedBuffer(qsizetype limit) : m_limit(limit) {}

protected:
    qint64 writeData(const char *data, qint64 length) override
    {
        if (buffer().size() + length > m_limit)
            return -1;
        return QBuffer::writeData(data, length);
    }

private:
    qsizetype m_limit;
};

// The PNG encoding of `image` when it is at most kLargestUpload bytes; nothing otherwise (libpng then
// writes "Write Error" to the log: the refused write above, not a fault).
std::optional<QByteArray> smallPng(const QImage &image)
{
    CappedBuffer buffer(kLargestUpload);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return buffer.data();
}

} // namespace

CroppedUpload CroppedUpload::make(const QImage &image, const QRect &crop, int width, int height)
{
    const QRect part = crop.intersected(image.rect());
    if (part.isEmpty())
        return {};
    const QImage cropped = image.copy(part);
    CroppedUpload upload;
    // A PNG above the limit would be decoded again only to be resized: the cropped pixels are the
    // same, so they are resized straight away.
    if (std::optional<QByteArray> png = smallPng(cropped))
        upload.bytes = std::move(*png);
    else
        upload.bytes = shrinkLargeImage(cropped, width, height);
    upload.base64 = upload.bytes.toBase64();
    upload.name =
        QString::fromLatin1(QCryptographicHash::hash(upload.bytes, QCryptographicHash::Md5).toHex());
    return upload;
}

QFuture<CroppedUpload> CroppedUpload::prepare(const QImage &image, const QRect &crop, int width, int height)
{
    auto promise = std::make_shared<QPromise<CroppedUpload>>();
    QFuture<CroppedUpload> future = promise->future();
    promise->start();
    QThreadPool::globalInstance()->start([promise, image, crop, width, height] {
        promise->addResult(make(image, crop, width, height));
        promise->finish();
    });
    return future;
}
