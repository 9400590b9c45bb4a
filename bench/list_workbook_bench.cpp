// The employee list workbook of 10,000 employees with every column filled.
//
// Measures the whole export as the employees page runs it, from the call until the file is saved in a
// temporary Downloads folder (target: under 1 s): the median and the fastest of several runs, and
// the median's ratio to the target.

#include "bench_timing.h"

#include "reports/file_download_helper.h"
#include "reports/list_workbooks.h"
#include "shell/controls/url_opener.h"

#include <QApplication>
#include <QDir>
#include <QJsonArray>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int Runs = 7;
constexpr int Employees = 10000;
constexpr double TargetMs = 1000;

// Every field is filled, with values that vary by index. Employee 3 is "female", with a TRY rate
// of 253 and an AZN balance of 3.
QList<EmployeeModel> employees()
{
    QList<EmployeeModel> list;
    list.reserve(Employees);
    for (int i = 0; i < Employees; ++i) {
        list.append(EmployeeModel::fromJson(QJsonObject{
            {"name", QStringLiteral("Personel %1 Yılmaz").arg(i)},
            {"email", QStringLiteral("personel%1@ornek.com.tr").arg(i)},
            {"identity_number", QString::number(10000000000LL + i)},
            {"birth_date", 631152000000LL + i * 86400000LL},
            {"registration_date", 1704067200000LL + i * 3600000LL},
            {"gender", i % 2 ? "female" : "male"},
            {"skills", QJsonArray{"kalıp", "demir", "beton"}},
            {"insurance_number", QStringLiteral("SGK-%1").arg(i)},
            {"phones", QJsonArray{"0555 000 00 00", "0212 000 00 00"}},
            {"address", QStringLiteral("Şantiye Sokak No %1, Kadıköy, İstanbul").arg(i % 200)},
            {"hourly_rates", QJsonObject{{"TRY", 250 + i % 50}, {"USD", 12.5}}},
            {"description", "Kalıp ustası"},
            {"balance", QJsonObject{{"TRY", -1250.5 - i}, {"EUR", 3.5}, {"AZN", i % 7}}},
        }));
    }
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set unless one is already given, so the widget application starts
    // without a display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Exports are saved into this temporary folder, which is removed when it goes out of scope.
    QTemporaryDir downloads;
    FileDownloadHelper::setDownloadsFolder(downloads.path());
    // This handler accepts any URL handed to the opener and does nothing with it.
    UrlOpener::setHandler([](const QUrl &) { return true; });

    const QList<EmployeeModel> list = employees();
    // Each measured call lasts until the export's future finishes. Events keep being processed so
    // that the export can complete.
    const Figures exporting = measure(Runs, [&list] {
        QFuture<void> completion = generateEmployeeListExcel(QStringLiteral("Personeller"), list);
        // Waiting at most 10 ms for events keeps the loop from spinning while it still notices
        // completion.
        while (!completion.isFinished())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    });

    // The folder's file count and the size of Personeller.xlsx are printed after all runs.
    const QStringList files = QDir(downloads.path()).entryList(QDir::Files);
    const QFileInfo first(QDir(downloads.path()).filePath(QStringLiteral("Personeller.xlsx")));
    std::printf("Employee list workbook of %d employees: %d files, %lld bytes each\n", Employees,
                int(files.size()), static_cast<long long>(first.size()));
    // The ratio is the median over the 1,000 ms target: 850 ms prints 0.85.
    std::printf("  export until saved  median %7.1f ms  fastest %7.1f ms  (target %.0f ms, ratio %.2f)\n",
                exporting.median, exporting.fastest, TargetMs, exporting.median / TargetMs);
    // The opener's handler and the downloads folder are set back to none before exit.
    UrlOpener::setHandler({});
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
    return 0;
}
