/*
 * Covers how a company's logo is fetched from its "logoUrl" and used in PDFs. A picture stored on
 * the test service comes back as stored. A missing, mistyped, unknown, empty, unreadable,
 * local-file or unanswered address yields the program's default logo, within five seconds.
 * loadLogo turns the asynchronous CompanyLogo::load into a value by spinning the event loop until
 * its callback fires. Every logo obtained is placed in a one-page PDF, and the default logo is
 * checked to stay dark on white paper both as an image and as rendered.
 */
#include "test_reports.h"

#include "pdf_reading.h"
#include "report_fixtures.h"
#include "reports/company_logo.h"
#include "reports/pdf_blocks.h"
#include "reports/pdf_document.h"
#include "reports/pdf_template.h"
#include "scripted_http_server.h"
#include "test_service.h"

#include <QElapsedTimer>
#include <QTest>

using namespace std::chrono_literals;

namespace {

std::optional<QImage> loadLogo(const QJsonObject &company)
{
    std::optional<QImage> logo;
    QObject context;
    // The callback writes into `logo` by reference, and `context` stays alive for the whole wait.
    // After 15 seconds the wait gives up and an empty optional is returned.
    CompanyLogo::load(company, &context, [&logo](const QImage &image) { logo = image; });
    if (!QTest::qWaitFor([&logo] { return logo.has_value(); }, 15000))
        qWarning("the logo did not load");
    return logo;
}

// A one-page document with the logo at the top.
QByteArray documentWithLogo(const QImage &logo)
{
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme();
    // Without a page theme an empty byte array comes back, which makes the callers' "%PDF" checks
    // fail.
    if (!theme)
        return {};
    PdfDocument document(*theme);
    document.add(std::make_unique<PdfImageBlock>(logo, QSizeF(150, 60)));
    document.add(std::make_unique<PdfParagraph>(QStringLiteral("Hesap Dökümü"), PdfTextStyle()));
    return document.write();
}

} // namespace

void TestReports::storedLogoIsUsed()
{
    TestService service;
    const QImage picture = ReportFixtures::quarters();
    const QString address = ReportFixtures::storeFile(service, "logo.png", ReportFixtures::pngBytes(picture));
    QVERIFY(address.startsWith("http://127.0.0.1"));

    const std::optional<QImage> logo = loadLogo({{"logoUrl", address}});
    QVERIFY(logo);
    // Both sides are compared in RGB32, so a difference in pixel format alone does not fail the
    // check.
    QCOMPARE(logo->convertToFormat(QImage::Format_RGB32), picture);
    QVERIFY(documentWithLogo(*logo).startsWith("%PDF"));
}

void TestReports::logoFallsBackToDefault_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"missing", "not a text", "guessed address (404)", "empty file", "not a picture",
                             "file address", "no answer"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void TestReports::logoFallsBackToDefault()
{
    QFETCH(QString, kind);
    TestService service;
    ScriptedHttpServer silent;
    silent.setReply({200, {}, true});
    QTemporaryDir dir;

    // The "missing" case leaves `company` empty, so no logoUrl is given at all.
    QJsonObject company;
    if (kind == "not a text") {
        company["logoUrl"] = 5;
    } else if (kind == "guessed address (404)") {
        // A files path on the live service that names no stored file, which the service answers
        // with 404.
        company["logoUrl"] = service.url().toString() + "/files/0123456789/logo.png";
    } else if (kind == "empty file") {
        company["logoUrl"] = ReportFixtures::storeFile(service, "empty.png", {});
    } else if (kind == "not a picture") {
        company["logoUrl"] = ReportFixtures::storeFile(service, "logo.png", "<html>not a picture</html>");
    } else if (kind == "file address") {
        // A real picture on the local disk: it must not be read.
        const QString path = dir.filePath("logo.png");
        QVERIFY(ReportFixtures::quarters().save(path));
        company["logoUrl"] = QUrl::fromLocalFile(path).toString();
    } else if (kind == "no answer") {
        // Shortens the time allowed for an answer, so the silent server's case falls back well
        // inside the five-second limit below.
        CompanyLogo::setBound(300ms);
        company["logoUrl"] = silent.url().toString() + "/logo.png";
    }
    // Every text address used must be non-empty, so each case tests its own kind of address rather
    // than an empty one.
    if (company.contains("logoUrl") && company["logoUrl"].isString())
        QVERIFY(!company["logoUrl"].toString().isEmpty());

    QElapsedTimer waited;
    waited.start();
    const std::optional<QImage> logo = loadLogo(company);
    QVERIFY(logo);
    QVERIFY(!logo->isNull());
    QCOMPARE(*logo, CompanyLogo::defaultLogo());
    // The fallback must arrive well before loadLogo's own 15-second limit.
    QVERIFY(waited.elapsed() < 5000);
    QVERIFY(documentWithLogo(*logo).startsWith("%PDF"));
}

// Whether a pixel is ink a reader sees on white paper.
static bool darkOnPaper(QRgb pixel)
{
    // Ink is a pixel more than half opaque whose grey level is below 96 out of 255.
    return qAlpha(pixel) > 128 && qGray(pixel) < 96;
}

void TestReports::defaultLogoShowsOnPaper()
{
    // The program's own logo, on the documents of a company without one: its ink is dark.
    const QImage logo = CompanyLogo::defaultLogo();
    int ink = 0;
    int dark = 0;
    for (int y = 0; y < logo.height(); ++y) {
        for (int x = 0; x < logo.width(); ++x) {
            ink += qAlpha(logo.pixel(x, y)) > 128;
            dark += darkOnPaper(logo.pixel(x, y));
        }
    }
    QVERIFY(ink > 0);
    // Every opaque pixel of the default logo must also be dark.
    QCOMPARE(dark, ink);

    // Printed, it stands out from the page where it is placed: 150 × 60 points at the margins.
    PdfReading::savePages(documentWithLogo(logo), QStringLiteral("default_logo"));
    const QImage page(QStringLiteral(CORVANA_SCREENSHOT_DIR "/default_logo-1.png"));
    QVERIFY(!page.isNull());
    const qreal scale = 80.0 / 72; // the pages are rendered at 80 dots per inch
    // The logo's 150 × 60 points at (26, 20), scaled to 80 dots per inch, give a rectangle of 167
    // × 67 pixels at (29, 22).
    const QRect box = QRectF(26 * scale, 20 * scale, 150 * scale, 60 * scale).toRect();
    int printed = 0;
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            printed += darkOnPaper(page.pixel(x, y));
    // More than a fiftieth of that box must print dark: with 167 × 67 = 11,189 pixels, that means
    // over 223.
    QVERIFY2(printed > box.width() * box.height() / 50, qPrintable(QString::number(printed)));
}
