#include "reports/project_summary_figures.h"

#include "projects/summary/project_summary_sums.h"
#include "records/employee_model.h"
#include "records/expense_category.h"
#include "server/record_id_index.h"
#include "utils/app_locale.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/tallet_functions.h"
#include "utils/work_span.h"

#include <QHash>

#include <algorithm>

namespace {

constexpr qint64 kMinutesPerDay = 24 * 60;
const QColor kOtherTagGrey(0x9E, 0x9E, 0x9E);

// Minutes from start to end; an end before the start is on the next day, equal times give 0.
qint64 spanMinutes(const QString &start, const QString &end)
{
    const qint64 from = parseTimeToMinutes(start);
    qint64 to = parseTimeToMinutes(end);
    if (to < from)
        to += kMinutesPerDay;
    return to - from;
}

} // namespace

qint64 parseTimeToMinutes(const QString &text)
{
    const QStringList parts = text.split(u':');
    if (parts.size() >= 2) {
        bool hoursRead = false;
        bool minutesRead = false;
        const qint64 hours = parts[0].toLongLong(&hoursRead);
        const qint64 minutes = parts[1].toLongLong(&minutesRead);
        if (hoursRead && minutesRead)
            return hours * 60 + minutes;
    }
    throw TimeFormatError(QStringLiteral("Geçersiz saat formatı: ") + text);
}

QString getPersonnelName(const QString &employeeId)
{
    static RecordIdIndex<EmployeeModel> index(employeeList());
    const qsizetype row = index.rowOf(employeeId);
    return row < 0 ? QString() : employeeList().at(row)->name.value_or(QString());
}

ExpensesByCategory calculateExpensesByCategory(const SummaryEntries &expenses)
{
    const TextLookup lookup = AppLocale::lookup();
    ExpensesByCategory result;
    for (const auto &info :
         ProjectSummarySums::expensesByTag(expenses, ProjectSummarySums::OtherTags::Keep)) {
        const QString &tag = info.category.value;
        result.append({tag, {getExpenseCategoryName(tag, lookup), info.amount}});
    }
    return result;
}

TimesheetSummary calculateTimesheetSummary(const SummaryEntries &timesheets)
{
    TimesheetSummary summary;
    QHash<QString, qsizetype> rowOf;
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        if (!entry->startTime || !entry->endTime)
            continue;
        const qint64 breakMinutes = entry->breakTime ? parseTimeToMinutes(*entry->breakTime) : 0;
        const qint64 worked = spanMinutes(*entry->startTime, *entry->endTime) - breakMinutes;
        const double normalHours = std::max<qint64>(0, worked) / 60.0;
        const double wage = entry->hourlyWage.value_or(0.0);
        const double normalPay = wage * normalHours * entry->wageMultiplier.value_or(1.0);
        double overtimeHours = 0;
        double overtimePay = 0;
        if (entry->isOvertime == true && entry->overtimeStartTime && entry->overtimeEndTime) {
            overtimeHours = spanMinutes(*entry->overtimeStartTime, *entry->overtimeEndTime) / 60.0;
            overtimePay = wage * overtimeHours * entry->overtimeMultiplier.value_or(1.0);
        }
        summary.normalHours += normalHours;
        summary.overtimeHours += overtimeHours;
        summary.normalPay += normalPay;
        summary.overtimePay += overtimePay;

        const QString from = entry->from.toString();
        if (from.isEmpty())
            continue;
        auto row = rowOf.constFind(from);
        if (row == rowOf.cend()) {
            row = rowOf.insert(from, summary.personnel.size());
            summary.personnel.append({from, getPersonnelName(from)});
        }
        PersonnelDetail &detail = summary.personnel[*row];
        detail.normalHours += normalHours;
        detail.overtimeHours += overtimeHours;
        detail.totalPay += normalPay + overtimePay;
    }
    summary.totalPay = summary.normalPay + summary.overtimePay;
    std::stable_sort(
        summary.personnel.begin(), summary.personnel.end(),
        [](const PersonnelDetail &a, const PersonnelDetail &b) { return a.normalHours > b.normalHours; });
    return summary;
}

DurationInfo calculateDuration(const SummaryEntries &timesheets)
{
    const QDate today = Clock::today();
    const std::optional<WorkSpan> span = projectWorkSpan(timesheets, today);
    if (!span)
        return {0, today, today};
    return {span->days, span->first, span->last};
}

ContractorSummary calculateContractorSummary(const SummaryLinks &links, const QString &currency)
{
    const ProjectSummarySums::ContractorTotals totals = ProjectSummarySums::contractorTotals(links, currency);
    return {int(links.size()), totals.balance, totals.paid, totals.total()};
}

QColor pdfColorFromName(const QString &category)
{
    for (const ExpenseCategory &known : expenseCategories()) {
        if (known.value == category)
            return QColor::fromRgba(known.color);
    }
    return kOtherTagGrey;
}
