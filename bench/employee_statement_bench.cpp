// The employee statement: the PDF of 2,000 records and the workbook of 10,000 records.
//
// Measures each export as the statement dialog runs it, from the call until the PDF's bytes are back
// on the user-interface thread, or until the workbook is saved in a temporary Downloads folder
// (target for both: under 1 s): the median and the fastest of several runs, and the median's ratio
// to the target.

#include "bench_timing.h"

#include "records/project_model.h"
#include "reports/employee_statement_excel.h"
#include "reports/employee_statement_pdf.h"
#include "reports/file_download_helper.h"
#include "shell/controls/url_opener.h"
#include "shell/style/app_fonts.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 5;
constexpr int PdfRecords = 2000;
constexpr int WorkbookRecords = 10000;
// Shared by both exports. The printed ratio is the median divided by this target, e.g. 850 ms
// gives 0.85.
constexpr double TargetMs = 1000;

// Timesheet entries with overtime every third day and a payment every tenth record.
QList<LedgerModel> records(int count)
{
    QList<LedgerModel> list;
    list.reserve(count);
    // Records are one day (86,400,000 ms) apart, counting from this start.
    const qint64 start = 1704067200000LL;
    for (int i = 0; i < count; ++i) {
        // A timesheet from E1 to claims on project P1, with value 1200.5 + i. Its from_balance
        // falls by 1200.5 per record.
        QJsonObject record{{"_from", "employees/E1"},
                           {"_to", "accounts/claims"},
                           {"project_link_id", "projects/P1"},
                           {"value", 1200.5 + i},
                           {"currency", "TRY"},
                           {"from_balance", -1200.5 * (i + 1)},
                           {"date", start + qint64(i) * 86400000LL},
                           {"start_time", "08:00"},
                           {"end_time", "17:30"},
                           {"break_time", "01:00"},
                           {"wage_multiplier", 1.5},
                           {"description", QStringLiteral("Kalıp işleri, blok %1").arg(i % 40)},
                           {"tags", QJsonArray{"tallet"}}};
        // Every third record gets overtime from 18:00 to 21:00 at multiplier 2.
        if (i % 3 == 0) {
            record.insert("is_overtime", true);
            record.insert("overtime_start_time", "18:00");
            record.insert("overtime_end_time", "21:00");
            record.insert("overtime_multiplier", 2);
        }
        // Every tenth record is replaced whole by a 500 TRY payment to E1, which drops any
        // overtime set above; record 0 is a payment. Of 2,000 records, 200 are payments and 600
        // are timesheets with overtime (667 multiples of 3, less the 67 multiples of 30).
        if (i % 10 == 0) {
            record = {{"_from", "accounts/main"},
                      {"_to", "employees/E1"},
                      {"value", 500},
                      {"currency", "TRY"},
                      {"to_balance", -700.0 * i},
                      {"date", start + qint64(i) * 86400000LL},
                      {"description", "avans"},
                      {"tags", QJsonArray{"payment"}}};
        }
        list.append(LedgerModel::fromJson(record));
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    // Deleted with its files when main returns. The exports save into it, and its files are
    // counted after the runs.
    QTemporaryDir downloads;
    FileDownloadHelper::setDownloadsFolder(downloads.path());
    // A handler that only returns true, so any URL the export asks to open goes here.
    UrlOpener::setHandler([](const QUrl &) { return true; });
    // The one project that every timesheet's project_link_id refers to.
    projectList().replaceAll({std::make_shared<ProjectModel>(
        ProjectModel::fromJson({{"_id", "projects/P1"}, {"name", "köprü yolu"}}))});
    EmployeeModel employee = EmployeeModel::fromJson(
        {{"_id", "employees/E1"}, {"name", "ali veli"}, {"balance", QJsonObject{{"TRY", -1500}}}});
    const QString period = QStringLiteral("1 Ocak 2024 - 31 Aralık 2029 (TRY)");

    const QList<LedgerModel> pdfRecords = records(PdfRecords);
    qsizetype pdfBytes = 0;
    QString failure;
    // Each run makes its own context object. It then spins the event loop, waiting up to 10 ms per
    // pass, until the callback has run on this thread.
    const Figures pdf = measure(Runs, [&] {
        QObject context;
        bool done = false;
        generateEmployeeAccountPdf(employee, period, pdfRecords, &context, [&](const PdfOutcome &outcome) {
            pdfBytes = outcome.pdf.size();
            failure = outcome.error;
            done = true;
        });
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    });
    // Each callback overwrites failure and pdfBytes, so the printed values come from the last run.
    if (!failure.isEmpty())
        std::printf("PDF failed: %s\n", qPrintable(failure));
    std::printf("Employee statement PDF of %d records: %lld bytes\n", PdfRecords,
                static_cast<long long>(pdfBytes));
    std::printf(
        "  until the bytes are back  median %7.1f ms  fastest %7.1f ms  (target %.0f ms, ratio %.2f)\n",
        pdf.median, pdf.fastest, TargetMs, pdf.median / TargetMs);

    const QList<LedgerModel> workbookRecords = records(WorkbookRecords);
    const Figures workbook = measure(Runs, [&] {
        // Polled while events are processed, rather than blocked on, so work the export posts to
        // this thread can still run.
        QFuture<void> completion =
            generateEmployeeStatementExcel(QStringLiteral("Hesap Dökümü"), employee, period, workbookRecords);
        while (!completion.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    });
    // Counts the files left in the temporary folder after all runs.
    std::printf("Employee statement workbook of %d records: %d files\n", WorkbookRecords,
                int(QDir(downloads.path()).entryList(QDir::Files).size()));
    std::printf(
        "  export until saved        median %7.1f ms  fastest %7.1f ms  (target %.0f ms, ratio %.2f)\n",
        workbook.median, workbook.fastest, TargetMs, workbook.median / TargetMs);

    // Both overrides are cleared before exit: the URL handler and the downloads folder.
    UrlOpener::setHandler({});
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
    return 0;
}
