/*
 * Tests the image handling of the shell: shrinking pictures before upload, the file pictures a
 * FileIconView shows, avatar photos loaded through NetworkImageCache, and WebP decoding. The
 * network tests start a TestService, point Server at it (or at a proxy in front of it) and set its
 * session token. They then upload a picture with server().fsBase64.run and use the address that
 * its last callback hands back. Loads finish asynchronously, so results are polled with the QTRY_
 * macros. Each network test clears the session token at its end so the next test starts signed
 * out.
 */
#include "test_service.h"

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "server/server.h"
#include "shell/controls/app_image_functions.h"
#include "shell/controls/file_icon_view.h"
#include "shell/controls/network_image_cache.h"
#include "shell/controls/profil_avatar_widget.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

// The shrinking of images before upload and the pictures of files.
class TestAppImages : public QObject
{
    Q_OBJECT

private slots:
    // The picture loader's disk cache goes to the test folders, not the user's.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void shrinksLargeImages_data();
    void shrinksLargeImages();
    void groupPictures_data();
    void groupPictures();
    void webPictures();
    void avatarsShareDownloads();
    void avatarsRefuseOtherAddresses_data();
    void avatarsRefuseOtherAddresses();
    void webpPictures();
};

namespace {

// Encodes the image as PNG into an in-memory buffer that writes straight into the returned byte
// array.
QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A picture of random pixels, which no encoder can make small.
QByteArray noisePng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A fixed seed of 7 gives the same pixels on every run, so the PNG sizes the rows rely on stay
    // the same.
    QRandomGenerator random(7);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 keeps each pixel as one 32-bit word, so a scan line can be filled as
        // quint32 values; the 0xFF top byte keeps every pixel opaque.
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xFF000000 | random.generate();
    }
    return pngBytes(image);
}

} // namespace

void TestAppImages::shrinksLargeImages_data()
{
    // The input bytes, the size asked for, whether the result must equal the input byte for byte,
    // and whether it must come out at 600000 bytes or less.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QSize>("target");
    QTest::addColumn<bool>("unchanged");
    QTest::addColumn<bool>("fits");

    // 300 × 300 random pixels are about 270 kB as PNG.
    QTest::newRow("small crop stays PNG at its size")
        << noisePng(300, 300) << QSize(320, 320) << true << true;
    // 2000 × 2000 noise is far above the limit, so it must be re-encoded as a JPEG at exactly the
    // 320 × 320 target.
    QTest::newRow("large photo becomes a small JPEG")
        << noisePng(2000, 2000) << QSize(320, 320) << false << true;
    // At a 1600 × 1600 target the noise is still re-encoded as JPEG at that size, yet stays above
    // 600000 bytes.
    QTest::newRow("too large even at the lowest quality")
        << noisePng(1600, 1600) << QSize(1600, 1600) << false << false;
    // 700000 bytes that decode as no image are over the limit but come back untouched, so the
    // result is unchanged and still does not fit.
    QTest::newRow("not an image") << QByteArray(700000, 'x') << QSize(320, 320) << true << false;
}

void TestAppImages::shrinksLargeImages()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QSize, target);
    QFETCH(bool, unchanged);
    QFETCH(bool, fits);

    QFuture<QByteArray> future = reduceImageQualityAndSize(bytes, target.width(), target.height());
    // The work runs in a QFuture; large noisy images can take a while, so the wait allows 30
    // seconds.
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 30000);
    const QByteArray result = future.result();
    QCOMPARE(result.size() <= 600000, fits);
    // Unchanged rows end after the byte comparison; their format and size are not read.
    if (unchanged) {
        QCOMPARE(result, bytes);
        return;
    }
    QBuffer buffer;
    buffer.setData(result);
    // QImageReader reads the format and size from the encoded data in the buffer.
    QImageReader reader(&buffer);
    QCOMPARE(reader.format(), QByteArray("jpeg"));
    QCOMPARE(reader.size(), target);
}

void TestAppImages::groupPictures_data()
{
    // The file name passed in, the widget size expected and a colour that must fill part of the
    // drawn picture.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("box");
    QTest::addColumn<QRgb>("colour");

    // Group pictures keep 34 × 34 whatever size is asked for; a local image takes the asked size.
    // Each kind is drawn in its own colour.
    QTest::newRow("pdf") << "Sozlesme.PDF" << QSize(34, 34) << qRgb(0xD3, 0x2F, 0x2F);
    QTest::newRow("spreadsheet") << "hakedis.xlsx" << QSize(34, 34) << qRgb(0x2E, 0x7D, 0x32);
    QTest::newRow("text") << "not.txt" << QSize(34, 34) << qRgb(0x54, 0x6E, 0x7A);
    QTest::newRow("archive") << "yedek.tar.gz" << QSize(34, 34) << qRgb(0xF9, 0xA8, 0x25);
    QTest::newRow("another kind") << "cizim.dwg" << QSize(34, 34) << qRgb(0x78, 0x90, 0x9C);
    QTest::newRow("local image") << "kat_plani.png" << QSize(100, 80) << qRgb(0x00, 0x89, 0x7B);
}

void TestAppImages::groupPictures()
{
    QFETCH(QString, name);
    QFETCH(QSize, box);
    QFETCH(QRgb, colour);

    // The view is asked for 100 × 80 with no parent, and the unique_ptr takes ownership of it.
    const std::unique_ptr<FileIconView> view(getIconForFileExtension(name, nullptr, 100, 80));
    QCOMPARE(view->size(), box);
    // A drawn picture, not the font's symbol standing in for a missing one.
    QVERIFY(QFile::exists(":/" + fileIconFor(name).assetPath));
    QCOMPARE(view->shows(), FileIconView::Shows::picture);
    const QImage shown = view->grab().toImage();
    int inColour = 0;
    // Counts pixels whose red, green and blue each lie within 24 of the expected colour, allowing
    // for anti-aliasing.
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            inColour += qAbs(qRed(shown.pixel(x, y)) - qRed(colour)) < 24 &&
                        qAbs(qGreen(shown.pixel(x, y)) - qGreen(colour)) < 24 &&
                        qAbs(qBlue(shown.pixel(x, y)) - qBlue(colour)) < 24;
    // More than one in fifty pixels must match: at 34 × 34 that is 1156 / 50 = 23, so at least 24
    // pixels; on failure the message shows the count.
    QVERIFY2(inColour > shown.width() * shown.height() / 50, qPrintable(QString::number(inColour)));
}

namespace {

// A PNG of one solid colour, so any pixel of the shown picture can be compared with it exactly.
QByteArray colourPng(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(200, 30, 40));
    return pngBytes(image);
}

} // namespace

void TestAppImages::webPictures()
{
    TestService service;
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    QObject context;
    QString location;
    // Uploads a 200 × 100 PNG, base64-encoded, as "foto.png" in "/"; the last callback stores the
    // address the service returns.
    QFuture<void> stored = server().fsBase64.run(
        &context, QString::fromLatin1(colourPng(200, 100).toBase64()), "/", "foto.png", [] {},
        [&](const QString &address) { location = address; });
    QTRY_VERIFY(stored.isFinished());
    QVERIFY(location.endsWith("foto.png"));

    // A wide picture covers its square box, cropped at the sides.
    const std::unique_ptr<FileIconView> view(getIconForFileExtension(location, nullptr, 60, 60));
    // A second view of the same address, made before the first has loaded, must reach the picture
    // as well.
    const std::unique_ptr<FileIconView> again(getIconForFileExtension(location, nullptr, 60, 60));
    // Right after creation the first view is still loading, since the download has not finished.
    QCOMPARE(view->shows(), FileIconView::Shows::loading);
    QTRY_COMPARE(view->shows(), FileIconView::Shows::picture);
    QTRY_COMPARE(again->shows(), FileIconView::Shows::picture);
    const QImage shown = view->grab().toImage();
    // Pixels at x 2 and 57 on the middle row of the 60 × 60 box must both hold the picture's
    // colour.
    QCOMPARE(shown.pixelColor(2, 30), QColor(200, 30, 40));
    QCOMPARE(shown.pixelColor(57, 30), QColor(200, 30, 40));

    // An address that gives no picture shows the image glyph at six tenths of the width.
    QString missing = location;
    // Same folder, but a file name that was never uploaded.
    missing.replace("foto.png", "yok.png");
    const std::unique_ptr<FileIconView> broken(getIconForFileExtension(missing, nullptr, 60, 60));
    QTRY_COMPARE(broken->shows(), FileIconView::Shows::glyph);
    // 36 is six tenths of the 60-pixel width.
    QCOMPARE(broken->glyphSize(), 36.0);
    setSessionToken(QString());
}

namespace {

// A solid green square; hasGreen looks for this colour in what is shown.
QImage green(int side)
{
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(QColor(0, 200, 0));
    return image;
}

// True when any pixel is strongly green with little red and blue, a test that tolerates scaling
// and lossy encoding.
bool hasGreen(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.green() > 150 && c.red() < 80 && c.blue() < 80)
                return true;
        }
    }
    return false;
}

} // namespace

void TestAppImages::avatarsShareDownloads()
{
    TestService service;
    // The proxy forwards to the service and counts the requests, and the recorder keeps each
    // request passing through the proxy.
    DelayingProxy proxy(service.url());
    RequestRecorder recorder(proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(proxy.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));

    // Ten pictures, each stored once, their addresses pointed at the proxy.
    QObject context;
    QStringList addresses;
    for (int i = 0; i < 10; ++i) {
        QImage image(40, 40, QImage::Format_RGB32);
        image.fill(QColor(20 * i, 10, 200));
        QString location;
        QFuture<void> stored = server().fsBase64.run(
            &context, QString::fromLatin1(pngBytes(image).toBase64()), "/",
            QStringLiteral("avatar%1.png").arg(i), [] {},
            [&](const QString &address) { location = address; });
        QTRY_VERIFY(stored.isFinished());
        // The stored address points at the service; its host and port are rewritten to the proxy's
        // so the avatar downloads are counted.
        QUrl url(location);
        url.setHost(proxy.url().host());
        url.setPort(proxy.url().port());
        addresses.append(url.toString());
    }
    // The uploads above went through the proxy too, so the records are cleared and the count is
    // noted before the avatars load.
    recorder.clear();
    const int before = proxy.getCount();

    std::vector<std::unique_ptr<ProfilAvatarWidget>> avatars;
    for (int i = 0; i < 200; ++i)
        avatars.push_back(std::make_unique<ProfilAvatarWidget>(
            AvatarLook{QStringLiteral("Ali Can"), addresses[i % 10], 18, 1, QColor(0x2196F3)}));
    for (const auto &avatar : avatars)
        QTRY_VERIFY(!avatar->photo().isNull());
    QCOMPARE(proxy.getCount() - before, 10);
    QCOMPARE(recorder.requests().size(), 10);
    for (const RecordedRequest &request : recorder.requests()) {
        QCOMPARE(request.method, QByteArray("GET"));
        // Each download is a plain GET that carries no Authorization header.
        QVERIFY(!request.hasHeader("Authorization"));
    }
    // The photo covers the circle: its centre shows the picture, not the initials' colour.
    const QImage shown = avatars[3]->grab().toImage();
    // avatars[3] shows addresses[3], whose picture was filled with (20 × 3, 10, 200) = (60, 10,
    // 200).
    QCOMPARE(shown.pixelColor(shown.width() / 2, shown.height() / 2), QColor(60, 10, 200));
    setSessionToken(QString());
}

void TestAppImages::avatarsRefuseOtherAddresses_data()
{
    QTest::addColumn<QString>("address");

    // "%1" is replaced by the path of a real image on disk in the test.
    QTest::newRow("file address") << "file://%1";
    QTest::newRow("network share") << "\\\\host\\share\\x.png";
    QTest::newRow("ftp") << "ftp://h/x.png";
    QTest::newRow("plain path") << "%1";
}

void TestAppImages::avatarsRefuseOtherAddresses()
{
    QFETCH(QString, address);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("green.png"));
    QVERIFY(green(64).save(path));
    // Rows with "%1" point at a real green image, so a load that went through would make green
    // appear in the avatar.
    address = address.contains(QLatin1String("%1")) ? address.arg(path) : address;

    NetworkImageCache &cache = NetworkImageCache::instance();
    const int requests = cache.requestCount();
    const QColor blue(0x2196F3);
    ProfilAvatarWidget avatar(AvatarLook{QStringLiteral("Ali Can"), address, 30, 1, blue});
    bool refused = false;
    // A null image handed to the callback is taken as the refusal.
    cache.load(QUrl::fromUserInput(address), &avatar,
               [&](const QImage &image, const QString &) { refused = image.isNull(); });
    QTRY_VERIFY(refused);
    const QImage shown = avatar.grab().toImage();
    QVERIFY(!hasGreen(shown));
    // Near the left edge, at mid-height, the avatar shows the blue given in its AvatarLook.
    QCOMPARE(shown.pixelColor(8, shown.height() / 2), blue);
    QCOMPARE(cache.requestCount(), requests);
    // No reply is left under the cache's network manager, so no request was even started.
    QVERIFY(cache.networkManager()->findChildren<QNetworkReply *>().isEmpty());
}

void TestAppImages::webpPictures()
{
    // scripts/deps.sh installs the plug-in: without it WebP photos would show initials.
    QVERIFY2(QImageWriter::supportedImageFormats().contains("webp"),
             "no WebP plug-in: qt6-image-formats-plugins is missing");
    TestService service;
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Writes the green square as WebP at quality 100.
    QVERIFY(green(32).save(&buffer, "WEBP", 100));
    QObject context;
    QString location;
    QFuture<void> stored = server().fsBase64.run(
        &context, QString::fromLatin1(bytes.toBase64()), "/", "logo.webp", [] {},
        [&](const QString &address) { location = address; });
    QTRY_VERIFY(stored.isFinished());
    QImage loaded;
    // Loads through the shared cache, with the local context object as the receiver of the
    // callback.
    NetworkImageCache::instance().load(QUrl(location), &context,
                                       [&](const QImage &image, const QString &) { loaded = image; });
    QTRY_VERIFY(!loaded.isNull());
    QCOMPARE(loaded.size(), QSize(32, 32));
    QVERIFY(hasGreen(loaded));
    setSessionToken(QString());
}

CORVANA_QTEST_MAIN(test_app_images, TestAppImages)
#include "test_app_images.moc"
