/*
 * Checks the project page's account-summary PDF. One test seeds a project with tasks, payments,
 * expenses, a timesheet and a contractor, prints through the page's summary button, downloads the
 * file and searches its text for each expected figure. The other opens the page with the service
 * cut off and checks that the button stays disabled, with a tooltip, until the page's load queue
 * has answered.
 */
#include "test_project_summary.h"

#include "pdf_reading.h"
#include "projects_fixture.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_account_state.h"
#include "reports/file_download_helper.h"
#include "reports/pdf_preview_view.h"
#include "server/load_push_queue.h"
#include "server/server.h"
#include "utils/application_settings.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the first PdfPreviewView among all application widgets, or nullptr when none is open.
PdfPreviewView *openPreview()
{
    for (QWidget *widget : QApplication::allWidgets()) {
        if (auto *view = qobject_cast<PdfPreviewView *>(widget))
            return view;
    }
    return nullptr;
}

} // namespace

void TestProjectSummary::summaryPdfThroughPage()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    const QString p = *project->id;
    // Seeds the claims account that timesheet entries point to through "_to".
    fixture.seed({{"_id", "accounts/claims"}, {"_key", "claims"}, {"name", "claims"}});
    const QString employee = fixture.write("employees", {{"name", "ali veli"}}).value("_id").toString();
    const QString account = fixture.write("accounts", {{"name", "kasa"}}).value("_id").toString();
    // Every dated record shares this one day, stored as a one-element array of epoch milliseconds,
    // so the timesheet covers a single day.
    const QJsonObject day{{"date", QJsonArray{double(QDate(2024, 3, 5).startOfDay().toMSecsSinceEpoch())}}};

    // Project tasks 50 + 200 give the total of 250; payments 100 + 400 give 500, so the balance is
    // 250 − 500 = −250.
    for (const double amount : {50.0, 200.0})
        fixture.write("task", {{"project_id", p}, {"type", "project"}, {"amount", amount}});
    fixture.addPayment(p, 100, "TRY");
    fixture.addPayment(p, 400, "TRY");
    // Expenses of 300 (yakit) and 100 (yemek) total 400, split 75% and 25%.
    for (const auto &[value, tag] : QList<std::pair<double, QString>>{{300.0, "yakit"}, {100.0, "yemek"}})
        fixture.write(
            "ledger",
            {{"_from", account}, {"_to", p}, {"value", value}, {"currency", "TRY"}, {"tags", QJsonArray{"expense", tag}}},
            day);
    // 08:00 to 17:00 is 9 hours less a 1-hour break, 8.0 hours; the employee row gives the wage
    // value 800, which is 100 per hour × 8.
    fixture.write("ledger",
                  {{"_from", employee},
                   {"_to", "accounts/claims"},
                   {"project_link_id", p},
                   {"currency", "TRY"},
                   {"tags", QJsonArray{"tallet"}},
                   {"start_time", "08:00"},
                   {"end_time", "17:00"},
                   {"break_time", "01:00"}},
                  {{"date", day.value("date")},
                   {"_employees",
                    QJsonArray{QJsonObject{{"_from", employee}, {"hourly_wage", 100}, {"value", 800}}}}});
    const QString contractor = fixture.write("contractors", {{"name", "usta"}}).value("_id").toString();
    const QString linkId = fixture.write("project_contractors", {{"project_id", p}, {"contractor_id", contractor}})
                               .value("_id")
                               .toString();
    // A contractor task of 1000 and a 300 payment against its link: the PDF shows 1000 and 300
    // paid, and a contractor figure of 700, which is 1000 − 300.
    fixture.write("task",
                  {{"project_id", p}, {"type", "contractor"}, {"project_contractor_id", linkId}, {"amount", 1000.0}});
    fixture.write("ledger",
                  {{"_from", "accounts/main"},
                   {"_to", linkId},
                   {"value", 300.0},
                   {"currency", "TRY"},
                   {"project_contractor_link_id", linkId},
                   {"project_id", p},
                   {"tags", QJsonArray{"payment"}}},
                  day);

    DesktopProjectsAccount page(project, nullptr, fixture.host());
    QTRY_VERIFY(!page.state().loading().value());
    // Waits until the contractor link is loaded and has a balance, so the printed contractor
    // figures are filled in.
    QTRY_COMPARE(page.state().contractorLinks().size(), 1);
    QTRY_VERIFY(page.state().contractorLinks().at(0)->balance.has_value());
    QPushButton *button = page.summaryButton();
    QVERIFY(button->isEnabled());
    QCOMPARE(button->text(), QStringLiteral("Hesap Özeti Al"));
    button->click();
    PdfPreviewView *view = openPreview();
    QVERIFY(view);
    QCOMPARE(view->fileName(), QStringLiteral("köprü_ozet.pdf"));
    QTRY_COMPARE_WITH_TIMEOUT(view->content(), PdfPreviewView::Content::Pages, 15000);

    QTemporaryDir downloads;
    // Downloads go to a temporary folder, reset afterwards so later tests see the default.
    FileDownloadHelper::setDownloadsFolder(downloads.path());
    view->download();
    const QString file = downloads.filePath("köprü_ozet.pdf");
    QTRY_VERIFY_WITH_TIMEOUT(QFile::exists(file), 15000);
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
    QFile saved(file);
    QVERIFY(saved.open(QIODevice::ReadOnly));
    const QByteArray pdf = saved.readAll();
    // savePages stores the pages under the given name; oneLine gives the text as one line, so each
    // phrase of labels and amounts together can be found with contains().
    PdfReading::savePages(pdf, QStringLiteral("project_summary_page"));
    const QString text = PdfReading::oneLine(pdf);
    for (const QString &expected :
         {QStringLiteral("Toplam Tutar ₺250.00"), QStringLiteral("Alınan Ödeme ₺500.00"),
          QStringLiteral("Kalan Bakiye -₺250.00"), QStringLiteral("Toplam Masraf ₺400.00"),
          QStringLiteral("Yakıt ₺300.00 75.0%"), QStringLiteral("Yemek ₺100.00 25.0%"),
          QStringLiteral("Toplam Ücret ₺800.00"), QStringLiteral("Ali Veli 8.0 0.0 ₺800.00"),
          QStringLiteral("1 Gün"), QStringLiteral("Yükleniciler ₺700.00"),
          QStringLiteral("Toplam Tutar Ödenen Tutar ₺1,000.00 ₺300.00"), QStringLiteral("1 Yüklenici")})
        QVERIFY2(text.contains(expected), qPrintable(expected + QStringLiteral(" missing in: ") + text));
}

// Opened while the service is away, the page cannot print its summary: its figures would all be 0.
// The button says why, and serves once the loads have answered.
void TestProjectSummary::summaryPdfWaitsForTheService()
{
    ProjectsFixture fixture;
    const auto project = fixture.addProject("köprü");
    fixture.addPayment(*project->id, 100, "TRY");
    // Kept so the service can be restored after cutOffService.
    const ServiceAddress address = Server::serviceAddress();
    fixture.cutOffService();
    DesktopProjectsAccount page(project, nullptr, fixture.host());
    // Loading ends even though no load succeeded, so the queue's isLoaded, not the loading flag,
    // decides the button.
    QTRY_VERIFY(!page.state().loading().value());
    QVERIFY(!page.state().queue().isLoaded().value());
    QPushButton *button = page.summaryButton();
    QVERIFY(!button->isEnabled());
    QCOMPARE(button->toolTip(), QStringLiteral("Rakamlar sunucudan bekleniyor…"));
    button->click();
    // Clicking a disabled button does nothing; after 200 ms no preview may exist.
    QTest::qWait(200);
    QVERIFY(!openPreview());
    page.resize(1100, 600);
    // Screenshots of the offline page in light and dark mode go to CORVANA_SCREENSHOT_DIR.
    for (const bool dark : {false, true}) {
        settings().setIsDarkMode(dark);
        QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
        QVERIFY(page.grab().save(QStringLiteral(CORVANA_SCREENSHOT_DIR "/project_page_offline_%1.png")
                                     .arg(dark ? "dark" : "light")));
    }

    // The loads run again, as after a reconnection.
    Server::setServiceAddress(address);
    // With the address restored, load() reruns the queue's loads; the button enables once they
    // answer.
    page.state().queue().load();
    QTRY_VERIFY(button->isEnabled());
    QVERIFY(button->toolTip().isEmpty());
    // The one payment written before the cut-off now shows.
    QCOMPARE(page.state().payments().size(), 1);
}
