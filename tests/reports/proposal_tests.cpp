/*
 * Renders a fixed Turkish proposal through generateProposalPdf and checks the PDF's extracted
 * text, page count and fonts. Each test builds its model from proposal(), adjusts a few fields,
 * and waits for the document through ReportFixtures::generated. The data-driven test varies the
 * language setting and whether a currency is set. The long proposal test checks how a 60-item
 * table breaks across pages. The last test checks that a proposal without a date makes the preview
 * show a failure.
 */
#include "test_reports.h"

#include "pdf_reading.h"
#include "report_fixtures.h"
#include "zone_guard.h"

#include "reports/pdf_preview_view.h"
#include "reports/proposal_pdf.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// Noon UTC on 15 November 2023, in seconds.
constexpr qint64 kNovember15 = 1700049600;

// Builds one work item whose total is quantity times unit price; for example, 3 × 12.5 gives 37.5,
// which the Turkish row expects as "₺37.50".
WorkItem item(const QString &name, double quantity, const QString &unit, double price)
{
    WorkItem line;
    line.name = name;
    line.quantity = quantity;
    line.unit = unit;
    line.unitPrice = price;
    line.totalPrice = quantity * price;
    return line;
}

// Two items, totals that disagree with them (an edited item), tax at 20 %.
ProposalModel proposal()
{
    ProposalModel model;
    model.name = QStringLiteral("köprü teklifi");
    model.date = kNovember15;
    model.documentTitle = QStringLiteral("Fiyat Teklifi");
    model.projectDetails = QStringLiteral("### Köprü Yolu ###\n**Adres:** Ankara");
    model.contractorDetails = QStringLiteral("Usta Yapı");
    model.workItems = QList<WorkItem>{item("beton döküm", 3, "m2", 12.5), item("kablo", 1, "paket", 1234.5)};
    model.taxRate = 20;
    model.totalAmount = 1234.5;
    model.totalTaxAmount = 246.9;
    model.grandTotal = 1481.4;
    model.defaultCurrency = QStringLiteral("TRY");
    model.companyOffer = QStringLiteral("İş 30 günde teslim edilir.");
    model.ownerAcceptance = QStringLiteral("Kabul edilmiştir.");
    model.notes = QStringLiteral("Fiyatlara nakliye dahildir.");
    return model;
}

// Runs the proposal generator as the preview does and blocks until its outcome arrives; a timeout
// fails the running test.
PdfOutcome writtenProposal(const ProposalModel &model)
{
    return ReportFixtures::generated(
        [&model](QObject *context, PdfDone done) { generateProposalPdf(model, context, std::move(done)); });
}

} // namespace

void TestReports::proposalPdf_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("currency");
    QTest::addColumn<QStringList>("expected");
    // The expected parts show what the generator does to the model: the date appears in the
    // language's format, item names are title-cased ("beton döküm" becomes "Beton Döküm"), the
    // markdown markers in the project details are dropped, and the totals come from the model's
    // stored fields rather than from the items. The unit "m2" appears as the separate words
    // "Metre" and "Kare". The "$" entry is a marker for the loop below, not expected text.
    QTest::newRow("Turkish, in lira") << "tr_TR" << true
                                      << QStringList{"15.11.2023",
                                                     "Fiyat Teklifi",
                                                     "FİRMA/PROJE YÜKLENİCİ",
                                                     "Köprü Yolu",
                                                     "Adres: Ankara",
                                                     "Usta Yapı",
                                                     "İş Kalemi Miktar Birim Birim Fiyat Toplam",
                                                     "Beton Döküm 3 ₺12.50 ₺37.50",
                                                     "Metre",
                                                     "Kare",
                                                     "Kablo 1 paket ₺1,234.50 ₺1,234.50",
                                                     "Ara Toplam ₺1,234.50",
                                                     "KDV (20.00%) ₺246.90",
                                                     "Genel Toplam ₺1,481.40",
                                                     "Şirket Teklifi İş 30 günde teslim edilir. İmza / Kaşe",
                                                     "Sahibin Kabulü Kabul edilmiştir. İmza / Kaşe",
                                                     "Notlar Fiyatlara nakliye dahildir."};
    QTest::newRow("English date") << "en_US" << true << QStringList{"11/15/2023", "$"};
    // Without a currency, amounts are printed as plain numbers with no grouping and no fixed two
    // decimals: 1234.5 stays "1234.5".
    QTest::newRow("no currency: plain numbers")
        << "tr_TR" << false
        << QStringList{"Beton Döküm 3 12.5 37.5", "Kablo 1 paket 1234.5 1234.5", "Genel Toplam 1481.4"};
}

void TestReports::proposalPdf()
{
    QFETCH(QString, language);
    QFETCH(bool, currency);
    QFETCH(QStringList, expected);
    // The guard lives for the whole test. Noon UTC falls on 15 November in any zone within 11
    // hours of UTC, so the date check does not depend on the zone's offset.
    const ZoneGuard zone("Europe/Istanbul");
    // The language is stored before the document is written, so the generator sees it; en_US
    // yields "11/15/2023" and tr_TR yields "15.11.2023".
    applicationSettings().insert(QStringLiteral("language"), language);
    ProposalModel model = proposal();
    if (!currency)
        model.defaultCurrency.reset();
    const PdfOutcome outcome = writtenProposal(model);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    // The pages are saved under a name built from the data tag, so each row's output is kept
    // separate.
    PdfReading::savePages(outcome.pdf, QStringLiteral("proposal_") + QTest::currentDataTag());
    // Expected parts can span several fields, such as the whole item header, so all of the text is
    // read as one string and matched by substring.
    const QString text = PdfReading::oneLine(outcome.pdf);
    for (const QString &part : expected) {
        // The English date row checks only that the currency sign stays the proposal's.
        const QString wanted = part == QLatin1String("$") ? QStringLiteral("₺1,481.40") : part;
        QVERIFY2(text.contains(wanted), qPrintable(wanted + QStringLiteral(" missing in: ") + text));
    }
    // A one-page proposal must not carry a "1 / 1" page counter.
    QVERIFY(!text.contains(QStringLiteral("1 / 1")));
    QCOMPARE(PdfReading::pageCount(outcome.pdf), 1);
    // Every font listed in the PDF must be a Roboto face and must be embedded.
    for (const auto &[name, embedded] : PdfReading::fonts(outcome.pdf)) {
        QVERIFY2(name.contains(QStringLiteral("Roboto")), qPrintable(name));
        QCOMPARE(embedded, QStringLiteral("yes"));
    }
}

// Sixty items of 1 × 10 are enough to push the table onto a second page. The test checks that the
// project header appears only on the first page, while the item table's column header is repeated
// on the next page.
void TestReports::longProposalRepeatsItemHeader()
{
    ProposalModel model = proposal();
    QList<WorkItem> items;
    for (int i = 1; i <= 60; ++i)
        items.append(item(QStringLiteral("kalem %1").arg(i), 1, "adet", 10));
    model.workItems = items;
    // Without notes and texts: the titles and both boxes stay, the notes go.
    model.notes = QString();
    model.companyOffer.reset();
    model.ownerAcceptance.reset();
    const PdfOutcome outcome = writtenProposal(model);
    QVERIFY2(outcome.error.isEmpty(), qPrintable(outcome.error));
    PdfReading::savePages(outcome.pdf, QStringLiteral("proposal_long"));
    const int pages = PdfReading::pageCount(outcome.pdf);
    QVERIFY(pages >= 2);
    const QString first = PdfReading::oneLine(outcome.pdf, 1, 1);
    const QString second = PdfReading::oneLine(outcome.pdf, 2, 2);
    QVERIFY(first.contains(QStringLiteral("FİRMA/PROJE")));
    // The trailing space keeps "Kalem 1 " from also matching "Kalem 10" through "Kalem 19".
    QVERIFY(first.contains(QStringLiteral("Kalem 1 ")));
    // The second page must open directly with the repeated column header, followed by an item row.
    QVERIFY2(second.trimmed().startsWith(QStringLiteral("İş Kalemi Miktar Birim Birim Fiyat Toplam Kalem")),
             qPrintable(second));
    QVERIFY(second.contains(QStringLiteral("Kalem 60 ")));
    const QString all = PdfReading::oneLine(outcome.pdf);
    for (const QString &once : {QStringLiteral("FİRMA/PROJE"), QStringLiteral("Fiyat Teklifi")})
        QCOMPARE(all.count(once), 1);
    // Exactly two column headers are expected, one on the first page and one on the second.
    QCOMPARE(all.count(QStringLiteral("İş Kalemi Miktar")), 2);
    // No page counter in any spacing, such as "1/2" or "1 / 2", may appear anywhere.
    QVERIFY(!all.contains(QRegularExpression(QStringLiteral("\\b\\d ?/ ?\\d\\b"))));
    QVERIFY(!all.contains(QStringLiteral("Notlar")));
    // Both signature boxes remain even with no texts, so "İmza / Kaşe" appears twice, and each box
    // title sits right next to its box.
    QCOMPARE(all.count(QStringLiteral("İmza / Kaşe")), 2);
    QVERIFY(all.contains(QStringLiteral("Şirket Teklifi İmza / Kaşe Sahibin Kabulü İmza / Kaşe")));
}

// Without a date, the preview page still has a title, but the generation fails. The view must
// reach the Failed state within 10 seconds, and its failure text must name the missing date.
void TestReports::proposalWithoutDateFails()
{
    ProposalModel model = proposal();
    model.date.reset();
    PdfPreviewPage page = proposalPreview(model);
    // The title is the model's name, "köprü teklifi", title-cased.
    QCOMPARE(page.title, QStringLiteral("Köprü Teklifi"));
    auto *view = qobject_cast<PdfPreviewView *>(page.show());
    QVERIFY(view);
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Failed, 10000);
    QVERIFY2(view->failureText().contains(QStringLiteral("Teklifin tarihi yok")),
             qPrintable(view->failureText()));
}
