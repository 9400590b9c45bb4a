// The crop of a 6,000 × 4,000 photo made ready for upload (cut, encoded, shrunk to 320 × 320, named by
// its MD5), as "Tamam" of the crop dialog runs it off the user-interface thread; the aim is 1.5 s.
// Printed beside it: decoding the chosen file, and the plain way of encoding the whole crop as PNG
// before shrinking it, which the upload avoids once the PNG is known to be too large.

#include "bench_timing.h"
#include "shell/controls/app_image_functions.h"
#include "shell/controls/cropped_upload.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QRandomGenerator>

#include <algorithm>
#include <cstdio>

namespace {

constexpr int Runs = 3;

// A photo-like picture: soft gradients, shapes and sensor noise, stored as a JPEG of quality 92.
QByteArray photoJpeg()
{
    QImage image(6000, 4000, QImage::Format_RGB32);
    QPainter painter(&image);
    QLinearGradient sky(0, 0, 0, 4000);
    sky.setColorAt(0, QColor(0x4f, 0x9d, 0xe0));
    sky.setColorAt(1, QColor(0xe8, 0xb8, 0x70));
    painter.fillRect(image.rect(), sky);
    QRandomGenerator random(5);
    for (int i = 0; i < 60; ++i) {
        painter.setBrush(QColor::fromHsv(random.bounded(360), 120, 90 + random.bounded(120)));
        painter.drawRect(random.bounded(6000), 1500 + random.bounded(2500), 200 + random.bounded(900),
                         300 + random.bounded(1500));
    }
    painter.end();
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const int n = int(random.bounded(13)) - 6;
            const QRgb p = line[x];
            line[x] = qRgb(std::clamp(qRed(p) + n, 0, 255), std::clamp(qGreen(p) + n, 0, 255),
                           std::clamp(qBlue(p) + n, 0, 255));
        }
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(92);
    writer.write(image);
    return bytes;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const QByteArray file = photoJpeg();
    std::printf("photo: 6000 x 4000, %lld bytes of JPEG\n", static_cast<long long>(file.size()));

    QImage photo;
    const Figures decode = measure(Runs, [&] {
        QBuffer source;
        source.setData(file);
        QImageReader reader(&source);
        reader.setAutoTransform(true);
        photo = reader.read();
    });

    CroppedUpload full;
    const Figures crop = measure(Runs, [&] { full = CroppedUpload::make(photo, photo.rect(), 320, 320); });
    CroppedUpload square;
    const QRect middle(1000, 0, 4000, 4000);
    const Figures cropSquare = measure(Runs, [&] { square = CroppedUpload::make(photo, middle, 320, 320); });

    const Figures plain = measure(Runs, [&] {
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter(&buffer, "png").write(photo);
        reduceImageQualityAndSize(png, 320, 320).waitForFinished();
    });

    std::printf("decoding the chosen file (shown before the dialog): %8.1f ms\n", decode.median);
    std::printf("full crop, shrunk and named:                        %8.1f ms (aim 1500 ms) -> %lld bytes\n",
                crop.median, static_cast<long long>(full.bytes.size()));
    std::printf("4000 x 4000 crop, shrunk and named:                 %8.1f ms -> %lld bytes\n",
                cropSquare.median, static_cast<long long>(square.bytes.size()));
    std::printf("plain way: whole PNG, then shrunk:                  %8.1f ms (%.1f x the upload's)\n",
                plain.median, plain.median / crop.median);
    return 0;
}
