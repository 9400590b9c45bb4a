/*
 * Provides documents, images and file helpers shared by the report tests. tableDocument lays out
 * and writes a paged table on the calling thread. tableGenerator and failingGenerator wrap
 * outcomes in the callback shape the preview uses, and generated drives such a callback and waits
 * on the event loop until it answers. storeFile uploads bytes through a test client, while
 * quarters and pngBytes make a small picture to upload.
 */
#include "report_fixtures.h"

#include "pdf_reading.h"

#include "reports/pdf_blocks.h"
#include "reports/pdf_document.h"
#include "reports/pdf_table.h"
#include "reports/pdf_template.h"
#include "test_client.h"
#include "test_service.h"

#include <QBuffer>
#include <QPainter>
#include <QTest>
#include <QTimer>

namespace ReportFixtures {

QByteArray tableDocument(int rows, const QJsonObject &company)
{
    QString error;
    // When the page theme cannot be loaded, the function returns an empty array and the error text
    // is not passed on.
    const std::optional<PdfPageTheme> theme = PdfTemplate::getPageTheme(&error);
    if (!theme)
        return {};
    const PdfTemplate pdfTemplate(company);
    PdfDocument document(*theme);
    document.setTitle(QStringLiteral("Deneme"));
    // The header block is returned only on page 1; nullptr leaves later pages without a header, so
    // only the table continues there.
    document.setHeader([](const PdfPageContext &page) -> PdfBlockPtr {
        if (page.pageNumber != 1)
            return nullptr;
        PdfTextStyle title;
        title.size = 18;
        title.bold = true;
        auto column = std::make_unique<PdfColumn>();
        column->add(
            PdfRow::twoSided(std::make_unique<PdfParagraph>(QStringLiteral("Deneme Raporu"), title),
                             std::make_unique<PdfParagraph>(QStringLiteral("01.03.2026"), PdfTextStyle())));
        column->add(std::make_unique<PdfSpacer>(12));
        return column;
    });
    // The footer lambda refers to the local pdfTemplate, so the document must be written before
    // this function returns, as it is on the next lines.
    document.setFooter([&pdfTemplate](const PdfPageContext &page) { return pdfTemplate.footer(page); });

    PdfTable::Options options;
    options.rowHeight = 18;
    options.headerFill = QColor(0xEE, 0xEE, 0xEE);
    options.ruleColour = QColor(0xDD, 0xDD, 0xDD);
    auto table = std::make_unique<PdfTable>(QList<PdfTable::Column>{{1, 0}, {2, 0}, {0, 90}}, options);
    PdfTextStyle head;
    head.size = 10;
    head.bold = true;
    table->setHeader(
        PdfTable::textCells({QStringLiteral("No"), QStringLiteral("Açıklama"), QStringLiteral("Tutar")}, head,
                            {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight}));
    PdfTextStyle cell;
    cell.size = 10;
    // Each row carries its number and an amount of ten times that number; row 3, for example,
    // reads "Satır 3", "Günlük çalışma", "30,00 ₺".
    for (int i = 1; i <= rows; ++i) {
        table->addRow(
            PdfTable::textCells({QStringLiteral("Satır %1").arg(i), QStringLiteral("Günlük çalışma"),
                                 QStringLiteral("%1,00 ₺").arg(i * 10)},
                                cell, {Qt::AlignLeft, Qt::AlignLeft, Qt::AlignRight}));
    }
    document.add(std::move(table));
    return document.write();
}

PdfGenerator tableGenerator(int rows)
{
    // The generator captures only the row count. The document is built inside runPdfWork, and the
    // outcome reaches `done` through that call.
    return [rows](QObject *context, PdfDone done) {
        runPdfWork(
            context,
            [rows] {
                return PdfOutcome{tableDocument(rows), {}};
            },
            std::move(done));
    };
}

PdfGenerator failingGenerator(const QString &error)
{
    return [error](QObject *context, PdfDone done) {
        // The failure is delivered from the event loop rather than during the generator call, so
        // callers see the same asynchronous order as a real producer. Because `context` is passed
        // to singleShot, the call is dropped if the context is destroyed first.
        QTimer::singleShot(0, context, [error, done] { done(PdfOutcome{{}, error}); });
    };
}

PdfOutcome generated(const PdfGenerator &generator, int timeoutMs)
{
    // The context lives only for this call. Once it is destroyed, any callback still bound to it
    // is discarded, so a late answer cannot write into the dead `outcome`.
    QObject context;
    std::optional<PdfOutcome> outcome;
    generator(&context, [&outcome](const PdfOutcome &result) { outcome = result; });
    // qWaitFor keeps the event loop running until the callback fills `outcome` or the timeout
    // passes.
    if (!QTest::qWaitFor([&outcome] { return outcome.has_value(); }, timeoutMs))
        QTest::qFail("the document was not written in time", __FILE__, __LINE__);
    return outcome.value_or(PdfOutcome{{}, QStringLiteral("zaman aşımı")});
}

QString storeFile(TestService &service, const QString &name, const QByteArray &bytes)
{
    TestClient client(service.url(), service.token());
    // The result of creating the directory is ignored, which lets a second store into an existing
    // "reports" folder proceed.
    client.run("fs.mkdir", {{"directory", "/"}, {"name", "reports"}});
    const QJsonObject stored =
        client
            .run("fs.base64",
                 {{"directory", "/reports"}, {"name", name}, {"base64", QString(bytes.toBase64())}})
            .object();
    // If the reply has no "location" field, the result is an empty string.
    return stored.value("location").toString();
}

QByteArray pngBytes(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

QImage quarters(int size)
{
    QImage image(size, size, QImage::Format_RGB32);
    QPainter painter(&image);
    // The right and bottom parts take `size - half`, so odd sizes still fill every pixel; for size
    // 65, half is 32 and the right quarters are 33 pixels wide.
    const int half = size / 2;
    painter.fillRect(0, 0, half, half, Qt::red);
    painter.fillRect(half, 0, size - half, half, Qt::green);
    painter.fillRect(0, half, half, size - half, Qt::blue);
    painter.fillRect(half, half, size - half, size - half, Qt::yellow);
    return image;
}

QByteArray contentOf(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

QString runTool(const QString &program, const QStringList &arguments)
{
    return PdfReading::runTool(program, arguments);
}

} // namespace ReportFixtures
