#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QRect>
#include <QString>

// A cropped picture made ready for the file store: its bytes, their Base64 text and its name, the
// MD5 digest of the bytes in 32 lower-case hexadecimal digits.
struct CroppedUpload
{
    QByteArray bytes;
    QByteArray base64;
    QString name;

    // Off the user-interface thread: the part `crop` of `image` as PNG, shrunk as
    // reduceImageQualityAndSize does (width × height JPEG when the PNG is above its limit). An empty
    // crop gives empty bytes.
    static QFuture<CroppedUpload> prepare(const QImage &image, const QRect &crop, int width, int height);
    // The same on the calling thread.
    static CroppedUpload make(const QImage &image, const QRect &crop, int width, int height);
};
