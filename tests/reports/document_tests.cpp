/*
 * Renders report PDFs through the template, the document builder and its table and box blocks,
 * saves the bytes to a temporary directory, and inspects the result with the pdfinfo, pdftotext,
 * pdffonts and pdftoppm tools run through runTool. Text checks read each page's extracted layout
 * text. Pixel checks render a page at 72 dots per inch, so that one pixel is one point, and
 * compare colours with a tolerance. Layout checks go through PdfDocument's slices, which tell
 * which block lands on which page and which range of its parts. Rendered pages are also kept in
 * the screenshot directory for inspection.
 */
#include "test_reports.h"

#include "report_fixtures.h"
#include "reports/pdf_blocks.h"
#include "reports/pdf_box.h"
#include "reports/pdf_document.h"
#include "reports/pdf_table.h"
#include "reports/pdf_template.h"

#include <QDir>
#include <QImage>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

using ReportFixtures::runTool;

namespace {

// Writes the PDF as document.pdf inside `dir` and returns its path, or an empty string when the
// file cannot be opened or is written short. The file lasts only as long as `dir`, since a
// QTemporaryDir deletes its directory when destroyed.
QString saveTemporary(const QTemporaryDir &dir, const QByteArray &pdf)
{
    const QString path = dir.filePath(QStringLiteral("document.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(pdf) != pdf.size())
        return {};
    return path;
}

// Reads the count from the "Pages:" line of the pdfinfo report. A report without that line gives
// an empty capture, which toInt turns into 0.
int pdfPages(const QString &path)
{
    const QRegularExpression pages(QStringLiteral("^Pages:\\s+(\\d+)$"), QRegularExpression::MultilineOption);
    return pages.match(runTool(QStringLiteral("pdfinfo"), {path})).captured(1).toInt();
}

// Giving the same number to -f and -l extracts a single page. -layout keeps table columns on one
// line, and "-" sends the text to standard output, which runTool returns.
QString pageText(const QString &path, int page)
{
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(page),
                    QStringLiteral("-l"), QString::number(page), path, QStringLiteral("-")});
}

// "n / N" as the text extractor reads it (the narrow blanks may go).
QRegularExpression pageNumbers(int page, int pages)
{
    // For page 3 of 5 this matches "3/5" or "3 / 5", and the word boundaries keep "13 / 50" from
    // matching.
    return QRegularExpression(QStringLiteral("\\b%1 ?/ ?%2\\b").arg(page).arg(pages));
}

// Page `page` at 72 dots per inch (a pixel per point), also saved beside the screenshots as `name`.
QImage renderPage(const QString &path, int page, const QString &name)
{
    // With -singlefile, pdftoppm writes `out` plus ".png" with no page suffix, which is the file
    // read back below.
    const QString out = QStringLiteral(CORVANA_SCREENSHOT_DIR "/") + name;
    runTool(QStringLiteral("pdftoppm"),
            {QStringLiteral("-r"), QStringLiteral("72"), QStringLiteral("-png"),
             QStringLiteral("-singlefile"), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
             QString::number(page), path, out});
    return QImage(out + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

bool near(const QColor &a, QRgb b)
{
    const QColor c = QColor::fromRgb(b);
    // Colours count as near when the red, green and blue differences add up to less than 40. For
    // example, a pixel off by 10 in each channel (30 in all) passes.
    return std::abs(a.red() - c.red()) + std::abs(a.green() - c.green()) + std::abs(a.blue() - c.blue()) < 40;
}

// Whether `area` of `image` holds a pixel of `colour`.
bool holds(const QImage &image, const QRect &area, QRgb colour)
{
    // Both edges are inclusive, because QRect's right() and bottom() are the last pixels inside
    // the rectangle. The scan stops at the first matching pixel.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (near(image.pixelColor(x, y), colour))
                return true;
    return false;
}

PdfPageTheme theme()
{
    // Falls back to a default-constructed theme when the template gives none, so the tests below
    // still lay out pages.
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme();
    return theme ? *theme : PdfPageTheme();
}

std::unique_ptr<PdfTable> itemTable(int rows)
{
    PdfTable::Options options;
    options.rowHeight = 20;
    // Two columns under a header row, each body row 20 points high. The header is what a split
    // must repeat on the next page.
    auto table = std::make_unique<PdfTable>(QList<PdfTable::Column>{{3, 0}, {1, 0}}, options);
    PdfTextStyle bold;
    bold.size = 10;
    bold.bold = true;
    table->setHeader(PdfTable::textCells({QStringLiteral("Kalem"), QStringLiteral("Miktar")}, bold));
    PdfTextStyle plain;
    plain.size = 10;
    for (int i = 1; i <= rows; ++i)
        table->addRow(PdfTable::textCells({QStringLiteral("Kalem %1").arg(i), QString::number(i)}, plain));
    return table;
}

// A dashed, rounded, filled box holding a bold title paragraph and the item table. `keepTogether`
// decides whether the box may be split across pages.
std::unique_ptr<PdfBox> itemBox(int rows, bool keepTogether)
{
    PdfBox::Options options;
    options.fill = QColor(0xF5, 0xF5, 0xF5);
    options.border = QColor(0x9C, 0x27, 0xB0);
    options.dashed = true;
    options.radius = 6;
    options.keepTogether = keepTogether;
    auto box = std::make_unique<PdfBox>(options);
    PdfTextStyle title;
    title.bold = true;
    box->add(std::make_unique<PdfParagraph>(QStringLiteral("Teklif Kalemleri"), title));
    box->add(itemTable(rows));
    return box;
}

} // namespace

// Lays out 120 table rows under the template with a company footer. It then checks the page
// format, each page's text, the embedded fonts, the coloured bars along the left edge of page 1
// and the footer's coloured dashes.
void TestReports::templateDocumentPages()
{
    const QJsonObject company{
        {"footerMarkdown",
         QStringLiteral("### Corvana İnşaat ###\nAdres: **Ankara** Çankaya\nTel 0312 000 00 00")}};
    QTemporaryDir dir;
    const QByteArray pdf = ReportFixtures::tableDocument(120, company);
    const QString path = saveTemporary(dir, pdf);
    QVERIFY(!path.isEmpty());
    // A copy of the PDF is kept with the screenshots, outside the temporary directory that goes
    // away at the end of the test.
    QFile copy(QStringLiteral(CORVANA_SCREENSHOT_DIR "/report_template.pdf"));
    QVERIFY(copy.open(QIODevice::WriteOnly) && copy.write(pdf) == pdf.size());
    copy.close();
    const int pages = pdfPages(path);
    // The bars against the left edge, at 70-170, 175-245 and 250-280 points from the top.
    const QImage first = renderPage(path, 1, QStringLiteral("report_template_page1"));
    renderPage(path, pages, QStringLiteral("report_template_last_page"));
    const QString info = runTool(QStringLiteral("pdfinfo"), {path});
    QVERIFY2(info.contains(QStringLiteral("(A4)")), qPrintable(info));
    // At least three pages are required so that a middle page, holding neither the title nor the
    // last row, is checked too.
    QVERIFY2(pages >= 3, qPrintable(info));
    for (int page = 1; page <= pages; ++page) {
        const QString text = pageText(path, page);
        QVERIFY2(text.contains(pageNumbers(page, pages)), qPrintable(text));
        QVERIFY2(text.contains(QStringLiteral("Corvana İnşaat")), qPrintable(text));
        QVERIFY(text.contains(QStringLiteral("Açıklama"))); // the header row on every page
        // The trailing space keeps "Satır 120 " from matching a longer number that begins with
        // 120. The last row must appear only on the last page, and the report title only on the
        // first.
        QCOMPARE(text.contains(QStringLiteral("Satır 120 ")), page == pages);
        QCOMPARE(text.contains(QStringLiteral("Deneme Raporu")), page == 1);
    }

    // Only Roboto faces, every one embedded.
    const QStringList fonts =
        runTool(QStringLiteral("pdffonts"), {path}).split(u'\n', Qt::SkipEmptyParts).mid(2);
    // pdffonts prints a header line and a line of dashes before the fonts, which mid(2) drops.
    QVERIFY(!fonts.isEmpty());
    for (const QString &line : fonts) {
        // The type column can hold spaces, so the embedded flag is counted from the end: the last
        // five fields are emb, sub, uni and the two-number object ID. A name may start with a
        // six-letter subset tag and a plus sign.
        const QStringList fields = line.simplified().split(u' ');
        QVERIFY2(fields.first().contains(QRegularExpression(QStringLiteral("^([A-Z]{6}\\+)?Roboto-"))),
                 qPrintable(line));
        QVERIFY2(fields.size() >= 5 && fields.at(fields.size() - 5) == u"yes", qPrintable(line));
    }

    // A4 at one pixel per point is 595 × 842.
    QCOMPARE(first.size(), QSize(595, 842));
    struct Probe
    {
        int x, y;
        QRgb colour;
    };
    // Each bar is probed near its top and bottom. White is probed just above and below each bar's
    // ends and just to the right of its width, so a bar drawn too long, too short or too wide
    // fails.
    const Probe probes[] = {{5, 72, PdfTemplate::kPink},
                            {5, 168, PdfTemplate::kPink},
                            {4, 177, PdfTemplate::kPurple},
                            {6, 243, PdfTemplate::kPurple},
                            {3, 252, PdfTemplate::kOrange},
                            {4, 278, PdfTemplate::kOrange},
                            {5, 67, 0xFFFFFFFF},
                            {5, 172, 0xFFFFFFFF},
                            {5, 247, 0xFFFFFFFF},
                            {3, 283, 0xFFFFFFFF},
                            {11, 120, 0xFFFFFFFF},
                            {9, 210, 0xFFFFFFFF},
                            {7, 265, 0xFFFFFFFF}};
    for (const Probe &probe : probes) {
        const QColor seen = first.pixelColor(probe.x, probe.y);
        QVERIFY2(near(seen, probe.colour),
                 qPrintable(QStringLiteral("(%1, %2) is %3").arg(probe.x).arg(probe.y).arg(seen.name())));
    }
    // The footer's dashes, in the lowest tenth of the page on the right half.
    const QRect footer(300, 740, 295, 80);
    QVERIFY(holds(first, footer, PdfTemplate::kPink));
    QVERIFY(holds(first, footer, PdfTemplate::kPurple));
    QVERIFY(holds(first, footer, PdfTemplate::kOrange));
}

void TestReports::pageNumbersAndEmptyFooterText_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QJsonObject>("company");
    QTest::addColumn<int>("pages");
    QTest::addColumn<int>("probedPage");

    // There are two cases. First, 5 rows fit on one page with no footer text at all. Second, 190
    // rows take five pages with an empty footer text, probed on page 3.
    QTest::newRow("one page, no footer text") << 5 << QJsonObject() << 1 << 1;
    QTest::newRow("five pages, empty footer text")
        << 190 << QJsonObject{{"footerMarkdown", QString()}} << 5 << 3;
}

void TestReports::pageNumbersAndEmptyFooterText()
{
    QFETCH(int, rows);
    QFETCH(QJsonObject, company);
    QFETCH(int, pages);
    QFETCH(int, probedPage);
    QTemporaryDir dir;
    const QString path = saveTemporary(dir, ReportFixtures::tableDocument(rows, company));
    QCOMPARE(pdfPages(path), pages);
    // The probed page must show its own number against the total.
    QVERIFY(pageText(path, probedPage).contains(pageNumbers(probedPage, pages)));

    // Without a footer text the footer still ends in one empty 8-point row: as high as one line.
    const PdfPageTheme pageTheme = theme();
    QPdfWriter device(dir.filePath(QStringLiteral("measure.pdf")));
    // The footers are laid out on a writer set to 72 dots per inch, so their heights come out in
    // points.
    device.setResolution(72);
    const PdfLayoutContext context{pageTheme, &device};
    const PdfPageContext page{pageTheme, probedPage, pages};
    PdfBlockPtr empty = PdfTemplate(company).footer(page);
    PdfBlockPtr oneLine = PdfTemplate(QJsonObject{{"footerMarkdown", "Tel 0312"}}).footer(page);
    // Both footers get the same width, so any difference in height comes from their text alone.
    empty->layout(context, 500);
    oneLine->layout(context, 500);
    // An empty footer must still reserve one text row: it must be taller than 20 points and
    // exactly as high as a one-line footer.
    QVERIFY(empty->height() > 20);
    QCOMPARE(empty->height(), oneLine->height());
}

void TestReports::splittingBoxRepeatsHeaderRow()
{
    PdfDocument document(theme());
    // The 500-point spacer leaves too little room on page 1 for the box's 30 rows, so the box must
    // split. The checks then follow its slices across the two pages.
    document.add(std::make_unique<PdfSpacer>(500));
    auto box = itemBox(30, false);
    const PdfBlock *boxBlock = box.get();
    document.add(std::move(box));
    QTemporaryDir dir;
    const QString path = saveTemporary(dir, document.write());
    QCOMPARE(document.pageCount(), 2);

    // The box starts on the first page and goes on on the second.
    const auto &firstSlices = document.slices(0);
    const auto &secondSlices = document.slices(1);
    QCOMPARE(firstSlices.back().block, boxBlock);
    QCOMPARE(firstSlices.back().from, 0);
    QCOMPARE(secondSlices.front().block, boxBlock);
    // The second page continues at the part index where the first stopped and ends at partCount(),
    // so no part is lost or repeated.
    QCOMPARE(secondSlices.front().from, firstSlices.back().to);
    QCOMPARE(secondSlices.front().to, boxBlock->partCount());
    // The part left on page 1 must end inside the theme's content rectangle.
    QVERIFY(firstSlices.back().rect.bottom() <= document.theme().contentRect().bottom());

    const QString first = pageText(path, 1);
    const QString second = pageText(path, 2);
    QVERIFY(first.contains(QStringLiteral("Teklif Kalemleri")));
    // The box title is drawn only once, where the box starts. Only the table's header row is
    // repeated.
    QVERIFY(!second.contains(QStringLiteral("Teklif Kalemleri")));
    QVERIFY(first.contains(QStringLiteral("Kalem")) && first.contains(QStringLiteral("Miktar")));
    QVERIFY2(second.contains(QStringLiteral("Miktar")), qPrintable(second)); // the header row again
    QVERIFY(second.contains(QStringLiteral("Kalem 30")));
    renderPage(path, 2, QStringLiteral("report_split_box_page2"));
}

void TestReports::keptTogetherBoxMovesWhole()
{
    // Runs the same layout twice. After a 600-point spacer the 12-row box cannot fit whole, so a
    // kept-together box must start on page 2 in a single slice, while a splittable box starts on
    // page 1.
    for (const bool keepTogether : {true, false}) {
        PdfDocument document(theme());
        document.add(std::make_unique<PdfSpacer>(600));
        auto box = itemBox(12, keepTogether);
        const PdfBlock *boxBlock = box.get();
        document.add(std::move(box));
        document.add(std::make_unique<PdfParagraph>(QStringLiteral("Son"), PdfTextStyle()));
        QTemporaryDir dir;
        const QString path = saveTemporary(dir, document.write());
        QCOMPARE(document.pageCount(), 2);
        const bool onFirstPage = document.slices(0).back().block == boxBlock;
        QCOMPARE(onFirstPage, !keepTogether);
        if (keepTogether) {
            QCOMPARE(document.slices(1).front().block, boxBlock);
            QCOMPARE(document.slices(1).front().from, 0);
            QCOMPARE(document.slices(1).front().to, boxBlock->partCount());
            renderPage(path, 2, QStringLiteral("report_kept_box_page2"));
        }
    }
}
