// The dashboard's sums: 50,000 timesheet entries of one year summed by month for the work-hours
// chart (aim: under 20 ms), the same entries summed by kind for the income and expense chart, and a
// summary card's figures over 10,000 employees (aim: under 2 ms). Prints the median and the fastest
// of several runs.

#include "bench_timing.h"
#include "dashboard/annual_income_expense_chart_state.h"
#include "dashboard/annual_work_hours_chart_state.h"
#include "dashboard/summary_kind.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr int EntryCount = 50000;
constexpr int EmployeeCount = 10000;
constexpr int Year = 2025;

// Builds 50,000 entries with seed 11. Dates are spread evenly over Year by multiplying
// generateDouble by the year's length in ms.
QList<std::shared_ptr<LedgerModel>> entries()
{
    QRandomGenerator random(11);
    const qint64 start = QDate(Year, 1, 1).startOfDay().toMSecsSinceEpoch();
    const qint64 span = QDate(Year + 1, 1, 1).startOfDay().toMSecsSinceEpoch() - start;
    const QStringList targets{"accounts/claims", "employees/e1", "projects/p1", "project_contractors/l1",
                              "accounts/other_expenses"};
    QList<std::shared_ptr<LedgerModel>> list;
    for (int i = 0; i < EntryCount; ++i) {
        auto entry = std::make_shared<LedgerModel>();
        entry->id = QStringLiteral("ledger/%1").arg(i);
        // Every third entry comes from projects/p1 into accounts/main. The rest leave
        // accounts/main for one of the five targets, chosen by i % 5.
        entry->from = i % 3 == 0 ? QStringLiteral("projects/p1") : QStringLiteral("accounts/main");
        entry->to = i % 3 == 0 ? QStringLiteral("accounts/main") : targets[i % targets.size()];
        // Values run from 0.00 to 999.99.
        entry->value = double(random.bounded(100000)) / 100;
        entry->date = double(start + qint64(random.generateDouble() * span));
        // Start times run from 06:00 to 09:45 in quarter hours, zero-padded to two digits; e.g. 7
        // and 45 give "07:45". End times run from 14:00 to 21:00.
        entry->startTime = QStringLiteral("%1:%2")
                               .arg(6 + random.bounded(4), 2, 10, QChar('0'))
                               .arg(15 * random.bounded(4), 2, 10, QChar('0'));
        entry->endTime = QStringLiteral("%1:00").arg(14 + random.bounded(8));
        entry->breakTime = QStringLiteral("01:00");
        entry->wageMultiplier = 1.5;
        // Every fourth entry is overtime, with the same overtime window on all of them.
        entry->isOvertime = i % 4 == 0;
        entry->overtimeStartTime = QStringLiteral("18:00");
        entry->overtimeEndTime = QStringLiteral("21:30");
        list.append(entry);
    }
    return list;
}

// Uses seed 5. About one in eight employees is archived, and every tenth (i % 10 == 0) gets no
// balance.
void fillEmployees()
{
    QRandomGenerator random(5);
    QList<std::shared_ptr<EmployeeModel>> employees;
    for (int i = 0; i < EmployeeCount; ++i) {
        auto employee = std::make_shared<EmployeeModel>();
        employee->id = QStringLiteral("employees/%1").arg(i);
        employee->archived = random.bounded(8) == 0;
        if (i % 10 != 0)
            employee->balance = CurrencyRates{.tryAmount = double(random.bounded(200000)) / 100 - 1000,
                                              .usdAmount = double(random.bounded(5000))};
        employees.append(employee);
    }
    employeeList().replaceAll(std::move(employees));
}

// An aim of 0 prints no aim. "met" needs the median strictly below the aim.
void print(const char *what, const Figures &figures, double aim = 0)
{
    std::printf("%-44s median %7.3f ms  fastest %7.3f ms", what, figures.median, figures.fastest);
    if (aim > 0)
        std::printf("  (aim %.0f ms, %s)", aim, figures.median < aim ? "met" : "MISSED");
    std::printf("\n");
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QList<std::shared_ptr<LedgerModel>> list = entries();
    // Each result is added here and printed at the end, so the output of every call is consumed.
    double sink = 0;
    print("50,000 entries summed by month",
          measure(15, [&] { sink += AnnualWorkHoursChartState::monthlySums(list, Year).normal[5]; }), 20);
    print("50,000 entries summed by kind", measure(15, [&] {
              sink += AnnualIncomeExpenseChartState::incomeExpenseSums(list, QStringLiteral("accounts/main"),
                                                                       QStringLiteral("TRY"))[0]
                          .toDouble();
          }));
    // Employees are filled only now, after both ledger sums have been timed.
    fillEmployees();
    const SummaryKind &kind = SummaryKind::employees();
    print("summary figures of 10,000 employees",
          measure(31, [&] { sink += kind.figures(QStringLiteral("TRY")).total.toDouble(); }), 2);
    std::printf("(%g)\n", sink);
    return 0;
}
