/*
 * Tests the path from a picked picture to a stored upload. CroppedUpload turns a crop into encoded
 * bytes, their base64 and an MD5 name. ImageCropView zooms on wheel turns and moves the picture on
 * drags. pickCropAndUploadImage opens an ImageCropDialog whose close button sends nothing and
 * whose "Tamam" button creates the folder and uploads the bytes. The helpers build the same noisy
 * picture on every call, encode images the way the expected bytes are computed, and deliver a
 * wheel turn at a view's centre. The dialog test reads requests through the fixture's recorder and
 * replaces the file chooser with setImageFileChooser.
 */
#include "test_dashboard.h"

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "shell/controls/cropped_upload.h"
#include "shell/controls/image_crop_dialog.h"
#include "shell/controls/image_crop_view.h"
#include "shell/controls/pick_crop_and_upload_image.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCryptographicHash>
#include <QImageWriter>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

namespace {

// A photo whose PNG is far above the upload limit: every pixel its own colour.
QImage noisyPhoto(int width, int height)
{
    // The fixed seed gives the same pixels on every call, and the forced 0xff top byte keeps each
    // pixel opaque, so a picture built again later encodes to the same bytes.
    QImage image(width, height, QImage::Format_RGB32);
    QRandomGenerator random(17);
    for (int y = 0; y < height; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = 0xff000000u | random.generate();
    }
    return image;
}

// Encodes into an in-memory QByteArray through a QBuffer, so expected bytes come from the same
// QImageWriter path an upload would use.
QByteArray encoded(const QImage &image, const char *format, int quality = -1)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    // A quality of -1 leaves the writer's default; the JPEG row passes 90 to match the shrunk
    // upload.
    writer.setQuality(quality);
    writer.write(image);
    return bytes;
}

// Delivers one vertical wheel step with sendEvent, which runs the view's handler before returning,
// so the scale can be read straight after the call.
void wheel(QWidget *view, int deltaY)
{
    // The centre is taken in widget coordinates and mapped to global, so a handler reading either
    // position sees the same point.
    const QPointF at = QRectF(view->rect()).center();
    QWheelEvent event(at, view->mapToGlobal(at), QPoint(), QPoint(0, deltaY), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(view, &event);
}

} // namespace

// The full 2000 × 2000 crop is larger than the 320 × 320 bound and is expected scaled and
// JPEG-encoded at 90. The 120 × 90 crop fits inside the bound and is expected as its plain PNG.
void TestDashboard::croppedUploadBytes_data()
{
    QTest::addColumn<QRect>("crop");
    QTest::addColumn<bool>("shrunk");
    QTest::newRow("full 2,000 × 2,000 crop: 320 × 320 JPEG at 90") << QRect(0, 0, 2000, 2000) << true;
    QTest::newRow("small crop: its PNG as it is") << QRect(100, 200, 120, 90) << false;
}

void TestDashboard::croppedUploadBytes()
{
    QFETCH(QRect, crop);
    QFETCH(bool, shrunk);
    // Static, so the 2000 × 2000 random picture is built once and shared by both data rows.
    static const QImage photo = noisyPhoto(2000, 2000);
    // prepare works in the background and hands back a QFuture. Encoding a picture this noisy can
    // be slow, so the test polls for up to 20 seconds.
    QFuture<CroppedUpload> future = CroppedUpload::prepare(photo, crop, 320, 320);
    QTRY_VERIFY_WITH_TIMEOUT(future.isFinished(), 20000);
    const CroppedUpload upload = future.result();

    // For the full crop, scaling the whole photo gives the same pixels as scaling the crop,
    // because the crop covers all of it. The byte-for-byte check only passes if the scaling mode
    // and JPEG quality here match the upload's.
    const QByteArray expected =
        shrunk ? encoded(photo.scaled(320, 320, Qt::IgnoreAspectRatio, Qt::FastTransformation), "jpeg", 90)
               : encoded(photo.copy(crop), "png");
    // Sizes are compared first so that a mismatch reports the two lengths before the bytes are
    // compared.
    QCOMPARE(upload.bytes.size(), expected.size());
    QVERIFY(upload.bytes == expected);
    QCOMPARE(upload.base64, expected.toBase64());
    // The name is the hex MD5 of the uploaded bytes: 16 digest bytes give the 32 characters
    // checked next.
    QCOMPARE(upload.name,
             QString::fromLatin1(QCryptographicHash::hash(expected, QCryptographicHash::Md5).toHex()));
    QVERIFY(upload.name.size() == 32);
    // Outside the picture nothing is left to upload.
    QVERIFY(CroppedUpload::make(photo, QRect(3000, 0, 10, 10), 320, 320).bytes.isEmpty());
}

// A negative delta of one 120-unit step scales by 0.9, and a positive one by 1.1.
void TestDashboard::cropWheelDirections_data()
{
    QTest::addColumn<int>("deltaY");
    QTest::addColumn<qreal>("factor");
    QTest::newRow("towards the user") << -120 << 0.9;
    QTest::newRow("away from the user") << 120 << 1.1;
}

void TestDashboard::cropWheelDirections()
{
    QFETCH(int, deltaY);
    QFETCH(qreal, factor);
    // The frame's aspect is 1000/260, about 3.85. A 400 × 300 picture is only 1.33 wide, so the
    // frame spans the picture's full width: the crop is 400 wide and 400 × 260 / 1000 = 104 high.
    ImageCropView view(noisyPhoto(400, 300), 1000.0 / 260.0);
    // A fixed window size keeps the frame's geometry independent of the platform's default widget
    // size.
    view.resize(568, 500);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // The wide frame starts filled by the picture's middle.
    const QRectF frame = view.frame();
    // frame() is fractional, so its aspect is checked by scaling it back to 260 and rounding to
    // 1000.
    QCOMPARE(qRound(frame.width() / frame.height() * 260), 1000);
    const QRect before = view.cropRect();
    QCOMPARE(before.width(), 400);
    const qreal scale = view.scale();
    wheel(&view, deltaY);
    // The new scale must be exactly the old one times the row's factor; the 1e-9 tolerance allows
    // only for floating-point rounding.
    QVERIFY(qAbs(view.scale() - scale * factor) < 1e-9);
    // Scaled about the frame's centre: the crop keeps its centre.
    QVERIFY((view.cropRect().center() - before.center()).manhattanLength() <= 2);

    // Dragging moves the picture under the frame.
    const QPoint from = frame.center().toPoint();
    // A 30-pixel drag to the right from the frame's centre. The check below accepts either a crop
    // whose left edge moved left or one narrower than the starting crop.
    QTest::mousePress(&view, Qt::LeftButton, {}, from);
    QTest::mouseMove(&view, from + QPoint(30, 0));
    QTest::mouseRelease(&view, Qt::LeftButton, {}, from + QPoint(30, 0));
    QVERIFY(view.cropRect().left() < before.left() || view.cropRect().width() < before.width());
}

// Signs in a manager, routes requests through the recording proxy, saves a 900 × 700 picture to a
// temporary folder and makes the file chooser return that path without asking.
void TestDashboard::cropDialogStoresThePicture()
{
    QVERIFY(m_fixture->signInAsManager());
    m_fixture->useProxy();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("foto.png"));
    QVERIFY(noisyPhoto(900, 700).save(path));
    // The chooser stays replaced until the reset at the end of the test, so the file dialog never
    // opens while the test runs.
    setImageFileChooser([path](QWidget *) { return path; });

    // The cross closes the dialog and nothing goes out.
    int calls = 0;
    QString location;
    // The same context object goes to all three pickCropAndUploadImage calls and lives until the
    // test returns.
    QObject context;
    // Counts callbacks and keeps the last address handed over. It captures by reference, which
    // holds because calls and location outlive every dialog opened here.
    const auto done = [&](const QString &stored) {
        ++calls;
        location = stored;
    };
    // A QPointer, so the test can see the dialog being deleted once it has closed.
    QPointer<ImageCropDialog> dialog =
        pickCropAndUploadImage(&context, 320, done, QStringLiteral("employee_images"), 320);
    QVERIFY(dialog);
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Resmi Kırp"));
    QCOMPARE(dialog->size(), QSize(ImageCropDialog::kContentWidth, ImageCropDialog::kContentHeight));
    QTest::mouseClick(dialog->closeButton(), Qt::LeftButton);
    // First waits for the deletion, then gives a late callback or request 200 ms to show before
    // the counts are checked.
    QTRY_VERIFY(!dialog);
    QTest::qWait(200);
    QCOMPARE(calls, 0);
    // Any recorded "fs." action here would mean a folder or file request went out after the close.
    for (const QString &action : m_fixture->recorder().actions())
        QVERIFY2(!action.startsWith(QLatin1String("fs.")), qPrintable(action));

    // "Tamam" stores the crop under its MD5 in the folder and hands over its address; the same
    // picture again is stored under the same name and handed over too.
    for (int round = 1; round <= 2; ++round) {
        // Each round opens a new dialog on the same file. make builds the expected upload from the
        // dialog's own image and current crop, so the name matches what "Tamam" stores.
        dialog = pickCropAndUploadImage(&context, 320, done, QStringLiteral("employee_images"), 320);
        QVERIFY(dialog);
        const CroppedUpload expected =
            CroppedUpload::make(dialog->cropView()->image(), dialog->cropView()->cropRect(), 320, 320);
        QTest::mouseClick(dialog->okButton(), Qt::LeftButton);
        // Straight after the click the dialog reports itself busy; the test then waits up to 20
        // seconds for it to be deleted.
        QVERIFY(dialog->isBusy());
        QTRY_VERIFY_WITH_TIMEOUT(!dialog, 20000);
        // One callback per confirmed dialog, including the second round, whose name is the same as
        // the first.
        QCOMPARE(calls, round);
        QVERIFY2(location.endsWith(expected.name), qPrintable(location));
        const QList<RecordedRequest> &requests = m_fixture->recorder().requests();
        // The last two recorded requests are the folder creation and then the upload. The upload's
        // directory carries a leading slash that the folder name does not.
        const RecordedRequest &upload = requests.last();
        QCOMPARE(upload.action, QStringLiteral("fs.base64"));
        QCOMPARE(upload.data.value("directory").toString(), QStringLiteral("/employee_images"));
        QCOMPARE(upload.data.value("name").toString(), expected.name);
        const RecordedRequest &folder = requests.at(requests.size() - 2);
        QCOMPARE(folder.action, QStringLiteral("fs.mkdir"));
        QCOMPARE(folder.data.value("name").toString(), QStringLiteral("employee_images"));
    }

    // A file that is no picture opens nothing.
    const QString text = dir.filePath(QStringLiteral("not.png"));
    // A text file with a .png name: no picture can be read from it, so no dialog is returned.
    QFile file(text);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("no picture");
    file.close();
    setImageFileChooser([text](QWidget *) { return text; });
    QVERIFY(!pickCropAndUploadImage(&context, 320, done, QStringLiteral("employee_images"), 320));
    // The empty chooser is restored for the tests that follow.
    setImageFileChooser({});
}
