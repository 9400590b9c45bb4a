// A long table document in the page template: 1,000 rows over about 20 pages.
//
// Measures the layout and writing of the whole document (target: under 500 ms) and the rendering of
// its first page as the preview shows it, 800 pixels wide (target: under 150 ms): the median and the
// fastest of several runs, and each median's ratio to its target.

#include "bench_timing.h"

#include "reports/pdf_document.h"
#include "reports/pdf_table.h"
#include "reports/pdf_template.h"
#include "shell/style/app_fonts.h"

#include <QApplication>
#include <QBuffer>
#include <QPdfDocument>

#include <cstdio>

namespace {

// Builds a four-column table of generated rows, with a footer from a PdfTemplate, into one PDF and
// times that whole build with measure. It then loads the last run's bytes into a QPdfDocument and
// times rendering page zero at 800 pixels wide. It prints the page count, the byte size and, for
// each timing, its median, fastest and ratio to its target.
constexpr int Runs = 7;
constexpr int Rows = 1000;
constexpr double WriteTargetMs = 500;
constexpr double RenderTargetMs = 150;

QByteArray writeDocument()
{
    // The optional is dereferenced below without a check, so getPageTheme must yield a theme here.
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme();
    const PdfTemplate pdfTemplate(
        QJsonObject{{"footerMarkdown", "### Corvana İnşaat ###\nAdres: **Ankara**"}});
    PdfDocument document(*theme);
    // The footer lambda holds pdfTemplate by reference, which holds because write() runs before
    // either object leaves this function.
    document.setFooter([&pdfTemplate](const PdfPageContext &page) { return pdfTemplate.footer(page); });
    PdfTable::Options options;
    options.rowHeight = 14;
    options.ruleColour = QColor(0xDD, 0xDD, 0xDD);
    options.headerFill = QColor(0xEE, 0xEE, 0xEE);
    auto table =
        std::make_unique<PdfTable>(QList<PdfTable::Column>{{1, 0}, {1, 0}, {3, 0}, {0, 80}}, options);
    PdfTextStyle style;
    style.size = 9;
    // One alignment per column, in column order; only the amount column is right-aligned.
    const QList<Qt::Alignment> alignments{Qt::AlignLeft, Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight};
    table->setHeader(PdfTable::textCells({"Tarih", "Tür", "Açıklama", "Tutar"}, style, alignments));
    // Rows run from 1 to Rows inclusive. For i = 28 the day is 28 % 28 + 1 = 1, padded to "01"; 28
    // % 3 = 1 is nonzero, so the type is "Puantaj"; the amount is 28 * 37 = 1036. Days therefore
    // stay between 01 and 28.
    for (int i = 1; i <= Rows; ++i) {
        table->addRow(PdfTable::textCells(
            {QStringLiteral("%1.03.2026").arg(i % 28 + 1, 2, 10, QChar(u'0')), i % 3 ? "Puantaj" : "Ödeme",
             QStringLiteral("Şantiye çalışması, kalem %1").arg(i), QStringLiteral("%1,50 ₺").arg(i * 37)},
            style, alignments));
    }
    // The table moves into the document, which holds it from here until write.
    document.add(std::move(table));
    return document.write();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();

    QByteArray pdf;
    // Each run replaces pdf, so the bytes rendered below are the last run's.
    const Figures writing = measure(Runs, [&pdf] { pdf = writeDocument(); });

    // The buffer reads pdf in place, so pdf has to outlive document, which it does because both
    // live to the end of main.
    QBuffer buffer(&pdf);
    buffer.open(QIODevice::ReadOnly);
    QPdfDocument document;
    document.load(&buffer);
    const QSizeF page = document.pagePointSize(0);
    // The height keeps the page's aspect ratio: a page of 595 by 842 points gives 800 * 842 / 595
    // ≈ 1132.1, rounded to 1132 pixels.
    const QSize size(800, qRound(800 * page.height() / page.width()));
    // The rendered image is thrown away; only the render's time counts.
    const Figures rendering = measure(Runs, [&document, size] { document.render(0, size); });

    std::printf("PDF document of %d table rows: %d pages, %lld bytes\n", Rows, document.pageCount(),
                static_cast<long long>(pdf.size()));
    std::printf("  layout and write   median %7.1f ms  fastest %7.1f ms  (target %.0f ms, ratio %.2f)\n",
                writing.median, writing.fastest, WriteTargetMs, writing.median / WriteTargetMs);
    std::printf(
        "  first page render  median %7.1f ms  fastest %7.1f ms  (target %.0f ms, ratio %.2f, %dx%d px)\n",
        rendering.median, rendering.fastest, RenderTargetMs, rendering.median / RenderTargetMs, size.width(),
        size.height());
    return 0;
}
