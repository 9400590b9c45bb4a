/*
 * Computes the project summary's figures from plain record lists and keeps no state between calls.
 * It produces sums of values and amounts, expense totals grouped by tag, share percentages,
 * per-entry timesheet hours and wages, per-employee rows, and contractor totals in one currency.
 * The grouping functions keep rows in first-met order, using a list plus a hash from key to list
 * index. They then stable-sort by amount, so ties keep that order.
 */
#include "projects/summary/project_summary_sums.h"

#include "utils/tallet_functions.h"

#include <QHash>

#include <algorithm>

namespace ProjectSummarySums {

namespace {

bool hasNormalTimes(const LedgerModel &entry)
{
    // Both optionals must be set; a start or end time alone gives no normal hours.
    return entry.startTime && entry.endTime;
}

double ledgerValue(const LedgerModel &entry)
{
    // Any JSON value that is not a number, including a numeric string, counts as 0.
    return entry.value.isDouble() ? entry.value.toDouble() : 0.0;
}

} // namespace

double totalValue(const Entries &entries)
{
    double sum = 0.0;
    for (const std::shared_ptr<LedgerModel> &entry : entries)
        sum += ledgerValue(*entry);
    return sum;
}

double workItemsTotal(const QList<std::shared_ptr<TasksModel>> &tasks)
{
    double sum = 0.0;
    for (const std::shared_ptr<TasksModel> &task : tasks)
        sum += task->amount.value_or(0.0);
    return sum;
}

QList<ExpenseInfo> expensesByTag(const Entries &expenses, OtherTags others)
{
    // Lookup from a tag's text to its known category.
    QHash<QString, const ExpenseCategory *> categories;
    for (const ExpenseCategory &category : expenseCategories())
        categories.insert(category.value, &category);

    QList<ExpenseInfo> found;
    QHash<QString, qsizetype> rowOf;
    for (const std::shared_ptr<LedgerModel> &entry : expenses) {
        // Records without a tags array add nothing.
        if (!entry->tags)
            continue;
        const double value = ledgerValue(*entry);
        for (const QJsonValue &tag : *entry->tags) {
            const QString text = tag.toString();
            const ExpenseCategory *category = categories.value(text);
            // An unknown tag is dropped when skipping, and always when it is empty or the generic
            // "expense". With Keep, any other unknown text becomes a grey category of its own.
            if (!category &&
                (others == OtherTags::Skip || text.isEmpty() || text == QLatin1String("expense")))
                continue;
            // rowOf maps a tag to its index in found, so each tag accumulates into one row; two
            // records tagged "fuel" with 30 and 20 give one row of 50.
            auto row = rowOf.constFind(text);
            if (row == rowOf.cend()) {
                row = rowOf.insert(text, found.size());
                found.append(
                    {0.0, category ? *category : ExpenseCategory{text, {QString(), text}, 0, 0xFF9E9E9E}});
            }
            // Each matching tag gets the record's whole value, so a record with two category tags
            // counts fully in both.
            found[*row].amount += value;
        }
    }
    // The sort is stable, so equal amounts keep their first-met order.
    std::stable_sort(found.begin(), found.end(),
                     [](const ExpenseInfo &a, const ExpenseInfo &b) { return a.amount > b.amount; });
    return found;
}

QString shareText(double amount, double total)
{
    // For example, 25 of 200 gives "12.5%"; a zero total gives "0.0%" instead of dividing by zero.
    const double share = total != 0.0 ? amount / total * 100.0 : 0.0;
    return QString::number(share, 'f', 1) + QLatin1Char('%');
}

double normalHours(const LedgerModel &entry)
{
    // Negative stored hours are clamped to 0.
    return hasNormalTimes(entry) ? std::max(0.0, storedHoursNormal(entry)) : 0.0;
}

double overtimeHours(const LedgerModel &entry)
{
    // isOvertime is compared with true, so an unset value counts as no overtime.
    if (entry.isOvertime != true || !entry.overtimeStartTime || !entry.overtimeEndTime)
        return 0.0;
    return std::max(0.0, storedHoursOvertime(entry));
}

namespace {

// One entry's hours and wage, each time text read once.
struct EntryWork
{
    double normalHours = 0;
    double overtimeHours = 0;
    double normalAmount = 0;
    double overtimeAmount = 0;
    bool paid = false; // has "hourly_wage" and both normal times
};

EntryWork entryWork(const LedgerModel &entry)
{
    EntryWork work;
    // Without both normal times the entry counts nothing, not even its overtime hours.
    if (!hasNormalTimes(entry))
        return work;
    work.normalHours = normalHours(entry);
    work.overtimeHours = overtimeHours(entry);
    if (entry.hourlyWage) {
        work.paid = true;
        // The multipliers default to 1.0; for example, 8 h at wage 100 with a multiplier of 1.5
        // gives 1200.
        work.normalAmount = work.normalHours * *entry.hourlyWage * entry.wageMultiplier.value_or(1.0);
        work.overtimeAmount = work.overtimeHours * *entry.hourlyWage * entry.overtimeMultiplier.value_or(1.0);
    }
    return work;
}

} // namespace

TimesheetSummary summarizeTimesheets(const Entries &timesheets)
{
    TimesheetSummary summary;
    QHash<QString, qsizetype> rowOf;
    QSet<QString> toEmployees;
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        const EntryWork work = entryWork(*entry);
        // The totals take only paid entries, while the personnel rows below take hours from every
        // entry.
        if (work.paid) {
            summary.totals.normalHours += work.normalHours;
            summary.totals.normalAmount += work.normalAmount;
            summary.totals.overtimeHours += work.overtimeHours;
            summary.totals.overtimeAmount += work.overtimeAmount;
        }
        const QString from = entry->from.toString();
        // Only a "_from" id with the employees/ prefix gets a row; other entries still count in
        // the totals.
        if (from.startsWith(QLatin1String("employees/"))) {
            auto row = rowOf.constFind(from);
            if (row == rowOf.cend()) {
                row = rowOf.insert(from, summary.personnel.size());
                // A new row starts with only employeeId set and its figures at zero.
                summary.personnel.append({from});
            }
            PersonnelWorkInfo &info = summary.personnel[*row];
            info.normalHours += work.normalHours;
            info.overtimeHours += work.overtimeHours;
            info.amount += work.normalAmount + work.overtimeAmount;
        }
        const QString to = entry->to.toString();
        if (to.startsWith(QLatin1String("employees/")))
            toEmployees.insert(to);
    }
    // One prefix for all: the whole ids are as different as their keys.
    for (const QString &id : std::as_const(toEmployees)) {
        // This loop counts employees that appear only in "_to". Those in "_from" are counted once
        // through rowOf's size, so an id that appears in both counts once.
        if (!rowOf.contains(id))
            ++summary.uniquePersonnel;
    }
    summary.uniquePersonnel += int(rowOf.size());
    std::stable_sort(
        summary.personnel.begin(), summary.personnel.end(),
        [](const PersonnelWorkInfo &a, const PersonnelWorkInfo &b) { return a.amount > b.amount; });
    return summary;
}

ContractorTotals contractorTotals(const QList<std::shared_ptr<ProjectContractorsModel>> &links,
                                  const QString &currency)
{
    ContractorTotals totals;
    for (const std::shared_ptr<ProjectContractorsModel> &link : links) {
        // A link without a balance or total-paid set adds nothing; getValueForCurrency takes only
        // that currency's part.
        if (link->balance)
            totals.balance += link->balance->getValueForCurrency(currency);
        if (link->totalPaid)
            totals.paid += link->totalPaid->getValueForCurrency(currency);
    }
    return totals;
}

} // namespace ProjectSummarySums
