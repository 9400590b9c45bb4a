#pragma once

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QString>

// Shrinks an image for upload, off the user-interface thread. Bytes of at most 600,000 come back
// unchanged. Larger images are turned upright, resized to exactly width × height (nearest pixel, the
// aspect ratio not kept) and encoded as JPEG at quality 90, then 81, 72, 64, 57, 51 and 45, until the
// result is small enough or quality 45 is reached. Bytes that are not an image come back unchanged.
QFuture<QByteArray> reduceImageQualityAndSize(const QByteArray &bytes, int width, int height);

// Decodes image bytes, turned upright as their orientation tag says; a null image (and the reason in
// `error`) when they are no image.
QImage decodeUpright(const QByteArray &bytes, QString *error = nullptr);

// Encodings up to this many bytes are uploaded as they are.
constexpr qsizetype kLargestUpload = 600000;

// The resize and JPEG steps above for a picture already decoded and upright whose encoding is larger
// than kLargestUpload, on the calling thread.
QByteArray shrinkLargeImage(const QImage &image, int width, int height);
