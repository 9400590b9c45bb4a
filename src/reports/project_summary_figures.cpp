/*
 * Turns the project page's entry and link lists into the figures of the summary document. The
 * totals come from ProjectSummarySums. This code adds employee and category names, category
 * colours and the work span in days. Before summing timesheets, it checks that every time text
 * parses.
 */
#include "reports/project_summary_figures.h"

#include "records/employee_model.h"
#include "records/expense_category.h"
#include "server/record_id_index.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"
#include "utils/work_span.h"

namespace {

const QColor kOtherTagGrey(0x9E, 0x9E, 0x9E);

// Throws TimeFormatError naming the first time text of the entries that cannot be read.
void requireReadableTimes(const SummaryEntries &timesheets)
{
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        // Each of the five optional time fields is checked, and absent ones are skipped.
        for (const std::optional<QString> *time : {&entry->startTime, &entry->endTime, &entry->breakTime,
                                                   &entry->overtimeStartTime, &entry->overtimeEndTime}) {
            if (!*time)
                continue;
            try {
                parseStringTime(**time);
            } catch (const TimeFormatError &) {
                // The parse error is replaced by one that carries the offending text, so the
                // caller can report which value failed.
                throw TimeFormatError(QStringLiteral("Geçersiz saat formatı: ") + **time);
            }
        }
    }
}

} // namespace

QString getPersonnelName(const QString &employeeId)
{
    // The static index is built from the employee list on the first call only. The row it returns
    // is then read back from employeeList().
    static RecordIdIndex<EmployeeModel> index(employeeList());
    const qsizetype row = index.rowOf(employeeId);
    // A negative row means the id is unknown, which gives an empty name, as does an employee
    // without a name.
    return row < 0 ? QString() : employeeList().at(row)->name.value_or(QString());
}

ExpensesByCategory calculateExpensesByCategory(const SummaryEntries &expenses, const QString &currency)
{
    const TextLookup lookup = AppLocale::lookup();
    ExpensesByCategory result;
    for (const auto &info :
         ProjectSummarySums::expensesByTag(expenses, currency, ProjectSummarySums::OtherTags::Keep)) {
        const QString &tag = info.category.value;
        // info.category.value is the tag. The pair keeps the tag so the document can look up the
        // colour, and the name comes from the locale lookup.
        result.append({tag, {getExpenseCategoryName(tag, lookup), info.amount, info.currency}});
    }
    return result;
}

TimesheetSummary calculateTimesheetSummary(const SummaryEntries &timesheets)
{
    // Checking first makes a bad time throw before any sum or name lookup is made.
    requireReadableTimes(timesheets);
    const ProjectSummarySums::TimesheetSummary sums = ProjectSummarySums::summarizeTimesheets(timesheets);
    TimesheetSummary summary{sums.normalHours,    sums.overtimeHours, sums.normalAmount,
                             sums.overtimeAmount, sums.totalAmount,   {}};
    for (const ProjectSummarySums::PersonnelWorkInfo &info : sums.personnel)
        summary.personnel.append({info.employeeId, getPersonnelName(info.employeeId), info.normalHours,
                                  info.overtimeHours, info.amount});
    return summary;
}

DurationInfo calculateDuration(const SummaryEntries &timesheets)
{
    const QDate today = Clock::today();
    const std::optional<WorkSpan> span = projectWorkSpan(timesheets, today);
    // Without a span, this returns 0 days and today as both the first and the last date.
    if (!span)
        return {0, today, today};
    return {span->days, span->first, span->last};
}

ContractorSummary calculateContractorSummary(const SummaryLinks &links)
{
    const ProjectSummarySums::ContractorTotals totals = ProjectSummarySums::contractorTotals(links);
    // The count is the number of links, whatever their amounts.
    return {int(links.size()), totals.balance, totals.paid, totals.total()};
}

QColor pdfColorFromName(const QString &category)
{
    // A linear search over the known categories, where the first matching value gives the colour.
    for (const ExpenseCategory &known : expenseCategories()) {
        if (known.value == category)
            return QColor::fromRgba(known.color);
    }
    return kOtherTagGrey;
}
