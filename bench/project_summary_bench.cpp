// The project page's summary cards and timesheets tab over 20,000 timesheet entries.
//
// Measures, on the offscreen platform: every card computed again from the lists (as after a push),
// one frame of the timesheets list while it scrolls, and one keystroke of the tab's search. Prints
// the median and the slowest run against the targets of 20 ms, 16 ms and 50 ms.

#include "bench_timing.h"

#include "projects/project_timesheets_widget.h"
#include "projects/summary/project_summary_widget.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "reports/project_summary_sums.h"
#include "shell/controls/expanded_search_bar.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

#include <cstdio>

namespace {

// Fills the global employee list and a RecordList of generated timesheet entries. It then hands
// that list, with empty payment, expense, task and link lists, to a ProjectSummaryWidget and then
// to a ProjectTimesheetsWidget, each shown at 900 by 900. Each action is timed twice: through
// measure for the median and fastest, and through slowest, one run at a time, for the worst.
// report prints all three and whether the median beat its target.
constexpr int Entries = 20000;
constexpr int Runs = 15;

// Fields vary with the index. For i = 60: employees/e60, day 60; 60 % 3 = 0 gives the 17:20 end;
// 60 % 4 = 0 gives multiplier 1.5; 60 % 5 = 0 makes it overtime; 60 % 2 = 0 picks "beton dökümü".
std::shared_ptr<LedgerModel> entry(int i)
{
    QJsonObject json{{"_id", QStringLiteral("ledger/t%1").arg(i)},
                     {"_from", QStringLiteral("employees/e%1").arg(i % 300)},
                     {"_to", "accounts/claims"},
                     {"project_link_id", "projects/bench"},
                     {"currency", "TRY"},
                     {"date", 1700000000000.0 + (i % 700) * 86400000.0},
                     {"start_time", "08:00"},
                     {"end_time", i % 3 ? "17:00" : "17:20"},
                     {"break_time", "01:00"},
                     {"hourly_wage", 100},
                     {"wage_multiplier", i % 4 ? 1.0 : 1.5},
                     {"is_overtime", i % 5 == 0},
                     {"overtime_start_time", "18:00"},
                     {"overtime_end_time", "21:00"},
                     {"tags", QJsonArray{"tallet"}},
                     {"description", i % 2 ? "kalıp söküm" : "beton dökümü"}};
    return std::make_shared<LedgerModel>(LedgerModel::fromJson(json));
}

// Each call to measure makes a single run, so its median is that run's time; the largest of those
// times is kept.
double slowest(int runs, const std::function<void()> &work)
{
    double worst = 0;
    for (int run = 0; run < runs; ++run)
        worst = std::max(worst, measure(1, work).median);
    return worst;
}

void report(const char *what, const Figures &figures, double worst, double target)
{
    // "met" needs the median strictly below the target; fastest and slowest are shown but do not
    // decide it.
    std::printf("%-40s median %7.2f ms  fastest %7.2f ms  slowest %7.2f ms  (target %.0f ms, %s)\n", what,
                figures.median, figures.fastest, worst, target, figures.median < target ? "met" : "missed");
}

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QList<std::shared_ptr<EmployeeModel>> employees;
    for (int i = 0; i < 300; ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/e%1").arg(i);
        employee->name = QStringLiteral("personel %1").arg(i);
        employees.append(employee);
    }
    employeeList().replaceAll(employees);
    QList<std::shared_ptr<LedgerModel>> list;
    for (int i = 0; i < Entries; ++i)
        list.append(entry(i));

    RecordObservable<ProjectModel> project;
    project.set(std::make_shared<ProjectModel>());
    RecordList<LedgerModel> payments;
    RecordList<LedgerModel> expenses;
    RecordList<LedgerModel> timesheets;
    RecordList<TasksModel> tasks;
    RecordList<ProjectContractorsModel> links;
    // Only the timesheets are filled; the other lists stay empty for both widgets.
    timesheets.replaceAll(list);

    {
        // The summary lives in its own block, so it is destroyed before the timesheets tab is
        // built.
        ProjectSummaryWidget summary(project, payments, expenses, timesheets, tasks, links);
        summary.resize(900, 900);
        summary.show();
        // Lets the shown widget's pending events run before the first timed refresh.
        QCoreApplication::processEvents();
        const Figures cards = measure(Runs, [&] { summary.refresh(); });
        report("cards over 20,000 entries", cards, slowest(Runs, [&] { summary.refresh(); }), 20);
        // Times the timesheet sums on the plain list alone, to set against the full card refresh.
        const Figures sums = measure(Runs, [&] { ProjectSummarySums::summarizeTimesheets(list); });
        std::printf("  of which the timesheet sums: median %.2f ms\n", sums.median);
    }

    ProjectTimesheetsWidget tab(project, timesheets);
    tab.resize(900, 900);
    tab.show();
    QCoreApplication::processEvents();
    QScrollBar *bar = tab.listView()->verticalScrollBar();
    int step = 0;
    const auto frame = [&] {
        // Each frame moves 97 further, wrapped by the maximum: with a maximum of 1000, step 10
        // gives 970 and step 11 gives 1067 % 1000 = 67. The list must be tall enough for the
        // maximum to be above zero.
        bar->setValue((++step * 97) % bar->maximum());
        tab.listView()->viewport()->repaint();
    };
    const Figures frames = measure(200, frame);
    report("one frame while scrolling 20,000 rows", frames, slowest(200, frame), 16);

    tab.searchBar()->toggle();
    QLineEdit *field = tab.searchBar()->field();
    const QStringList keys{"p", "e", "r", "s", "o", "n", "e", "l"};
    int key = 0;
    const auto keystroke = [&] {
        // After the eighth letter the field is cleared and typing starts over; the clear happens
        // inside the timed keystroke.
        if (key == keys.size()) {
            field->clear();
            key = 0;
        }
        // insert adds at the cursor, so the field grows p, pe, per and so on to the full word.
        field->insert(keys.at(key++));
        tab.listView()->viewport()->repaint();
    };
    const Figures search = measure(Runs, keystroke);
    report("one search keystroke", search, slowest(Runs, keystroke), 50);
    return 0;
}
