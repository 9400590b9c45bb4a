#include "shell/app_image_functions.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRandomGenerator>
#include <QTest>

// The shrinking of images before upload.
class TestAppImages : public QObject
{
    Q_OBJECT

private slots:
    void shrinksLargeImages_data();
    void shrinksLargeImages();
};

namespace {

// A picture of random pixels, which no encoder can make small.
QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000 | random.generate();
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

void TestAppImages::shrinksLargeImages_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("unchanged");
    QTest::addColumn<bool>("fits");

    // 300 × 300 random pixels are about 270 kB as PNG.
    QTest::newRow("small crop stays PNG at its size")
        << noisePng(300, 300) << QSize(320, 320) << true << true;
    QTest::newRow("large photo becomes a small JPEG")
        << noisePng(2000, 2000) << QSize(320, 320) << false << true;
    QTest::newRow("too large even at the lowest quality")
        << noisePng(1600, 1600) << QSize(1600, 1600) << false << false;
    QTest::newRow("not an image") << QByteArray(700000, 'x') << QSize(320, 320) << true << false;
}

void TestAppImages::shrinksLargeImages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    QFETCH(bool, unchanged);
    QFETCH(bool, fits);

    QFuture<QByteArray> future = reduceImageQualityAndSize(bytes, target.width(), target.height());
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 30000);
    const QByteArray result = future.result();
    QCOMPARE(result.size() <= 600000, fits);
    if (unchanged) {
        QCOMPARE(result, bytes);
        return;
    }
    QBuffer buffer;
    buffer.setData(result);
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), target);
}

QTEST_MAIN(TestAppImages)
#include "test_app_images.moc"
