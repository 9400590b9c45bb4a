// The project account summary PDF of 5,000 timesheet entries by 200 employees.
//
// Measures the figures and texts made on the user-interface thread alone, and the whole document as
// the preview runs it, from the call until the PDF's bytes are back on the user-interface thread
// (target: under 1 s): the median and the fastest of several runs, and the median's ratio to the
// target.

#include "bench_timing.h"

#include "records/employee_model.h"
#include "reports/project_summary_pdf.h"
#include "shell/style/app_fonts.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>

#include <cstdio>

namespace {

// Fills the global employee list and builds a fixed project, timesheet entries, expense entries
// and a paid sum, then times two things. ProjectSummaryContent::make is called directly and its
// result dropped. generateProjectSummaryPdf is called with a per-run QObject context and a
// callback, and each run processes events until that callback sets done. The callback also keeps
// the byte count and error text, and the last run's values are printed after both timings.
constexpr int Runs = 5;
constexpr int Entries = 5000;
constexpr int Employees = 200;
constexpr double TargetMs = 1000;

// Entries spread over the employees and a year, overtime on every third.
SummaryEntries timesheets()
{
    SummaryEntries list;
    list.reserve(Entries);
    const qint64 start = 1704067200000LL;
    // Employees repeat every 200 entries and days every 365: entry 565 belongs to employees/165,
    // falls on day 200 and has hourly wage 100 + 565 % 50 = 115; 565 % 3 = 1, so it has no
    // overtime.
    for (int i = 0; i < Entries; ++i) {
        QJsonObject record{{"_id", QStringLiteral("ledger/%1").arg(i)},
                           {"_from", QStringLiteral("employees/%1").arg(i % Employees)},
                           {"_to", "accounts/claims"},
                           {"project_link_id", "projects/P1"},
                           {"date", start + qint64(i % 365) * 86400000LL},
                           {"start_time", "08:00"},
                           {"end_time", "17:30"},
                           {"break_time", "01:00"},
                           {"hourly_wage", 100 + i % 50},
                           {"wage_multiplier", 1.5},
                           {"tags", QJsonArray{"tallet"}}};
        if (i % 3 == 0) {
            record.insert("is_overtime", true);
            record.insert("overtime_start_time", "18:00");
            record.insert("overtime_end_time", "21:00");
            record.insert("overtime_multiplier", 2);
        }
        list.append(std::make_shared<LedgerModel>(LedgerModel::fromJson(record)));
    }
    return list;
}

SummaryEntries expenses()
{
    // Expense i carries "expense" and tags[i % 5], with a value rising by one from 10.
    static const char *tags[] = {"yemek", "yakit", "malzeme", "ulasim", "market"};
    SummaryEntries list;
    for (int i = 0; i < 500; ++i)
        list.append(std::make_shared<LedgerModel>(
            LedgerModel::fromJson({{"value", 10.0 + i}, {"tags", QJsonArray{"expense", tags[i % 5]}}})));
    return list;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppFonts::load();
    QList<std::shared_ptr<EmployeeModel>> employees;
    for (int i = 0; i < Employees; ++i)
        employees.append(std::make_shared<EmployeeModel>(
            EmployeeModel::fromJson({{"_id", QStringLiteral("employees/%1").arg(i)},
                                     {"name", QStringLiteral("personel %1").arg(i)}})));
    employeeList().replaceAll(employees);
    const ProjectModel project =
        ProjectModel::fromJson({{"_id", "projects/P1"}, {"name", "köprü yolu"}, {"default_currency", "TRY"}});
    const SummaryEntries entries = timesheets();
    const SummaryEntries spent = expenses();
    CurrencySums paid;
    // The paid sum holds a single currency.
    paid.add(QStringLiteral("TRY"), Money::fromDouble(100000));

    const Figures content = measure(Runs, [&] {
        // Both timings get the same arguments, so the two figures cover the same input.
        ProjectSummaryContent::make({}, spent, project, entries, Money::fromDouble(250000), paid);
    });
    qsizetype bytes = 0;
    QString failure;
    const Figures pdf = measure(Runs, [&] {
        // A fresh context for each run, handed to the call with the callback and alive until this
        // run's wait ends.
        QObject context;
        bool done = false;
        generateProjectSummaryPdf({}, spent, project, entries, Money::fromDouble(250000), paid, &context,
                                  [&](const PdfOutcome &outcome) {
                                      bytes = outcome.pdf.size();
                                      failure = outcome.error;
                                      done = true;
                                  });
        // processEvents waits for events instead of spinning, and the run ends only once the
        // callback has set done, so the time includes the bytes' return to this thread.
        while (!done)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    });
    // Only the last run's error is kept, so an earlier failure followed by a success prints
    // nothing.
    if (!failure.isEmpty())
        std::printf("PDF failed: %s\n", qPrintable(failure));
    std::printf("Project summary of %d entries by %d employees: %lld bytes\n", Entries, Employees,
                static_cast<long long>(bytes));
    std::printf("  figures and texts (UI thread)  median %7.1f ms  fastest %7.1f ms\n", content.median,
                content.fastest);
    std::printf(
        "  until the bytes are back       median %7.1f ms  fastest %7.1f ms  (target %.0f ms, ratio %.2f)\n",
        pdf.median, pdf.fastest, TargetMs, pdf.median / TargetMs);
    return 0;
}
