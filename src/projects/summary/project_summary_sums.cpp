#include "projects/summary/project_summary_sums.h"

#include "utils/tallet_functions.h"

#include <QHash>

#include <algorithm>

namespace ProjectSummarySums {

namespace {

bool hasNormalTimes(const LedgerModel &entry)
{
    return entry.startTime && entry.endTime;
}

} // namespace

double ledgerValue(const LedgerModel &entry)
{
    return entry.value.isDouble() ? entry.value.toDouble() : 0.0;
}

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

QList<ExpenseInfo> expensesByTag(const Entries &expenses)
{
    QHash<QString, const ExpenseCategory *> categories;
    for (const ExpenseCategory &category : expenseCategories())
        categories.insert(category.value, &category);

    QList<ExpenseInfo> found;
    QHash<QString, qsizetype> rowOf;
    for (const std::shared_ptr<LedgerModel> &entry : expenses) {
        if (!entry->tags)
            continue;
        const double value = ledgerValue(*entry);
        for (const QJsonValue &tag : *entry->tags) {
            const QString text = tag.toString();
            const ExpenseCategory *category = categories.value(text);
            if (!category)
                continue;
            auto row = rowOf.constFind(text);
            if (row == rowOf.cend()) {
                row = rowOf.insert(text, found.size());
                found.append({0.0, *category});
            }
            found[*row].amount += value;
        }
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const ExpenseInfo &a, const ExpenseInfo &b) { return a.amount > b.amount; });
    return found;
}

QString shareText(double amount, double total)
{
    const double share = total != 0.0 ? amount / total * 100.0 : 0.0;
    return QString::number(share, 'f', 1) + QLatin1Char('%');
}

double normalHours(const LedgerModel &entry)
{
    return hasNormalTimes(entry) ? std::max(0.0, storedHoursNormal(entry)) : 0.0;
}

double overtimeHours(const LedgerModel &entry)
{
    if (entry.isOvertime != true || !entry.overtimeStartTime || !entry.overtimeEndTime)
        return 0.0;
    return std::max(0.0, storedHoursOvertime(entry));
}

double wageAmount(const LedgerModel &entry)
{
    if (!entry.hourlyWage || !hasNormalTimes(entry))
        return 0.0;
    return (normalHours(entry) * entry.wageMultiplier.value_or(1.0) +
            overtimeHours(entry) * entry.overtimeMultiplier.value_or(1.0)) *
           *entry.hourlyWage;
}

TimesheetTotals timesheetTotals(const Entries &timesheets)
{
    TimesheetTotals totals;
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        if (!entry->hourlyWage || !hasNormalTimes(*entry))
            continue;
        const double wage = *entry->hourlyWage;
        const double normal = normalHours(*entry);
        const double overtime = overtimeHours(*entry);
        totals.normalHours += normal;
        totals.normalAmount += normal * wage * entry->wageMultiplier.value_or(1.0);
        totals.overtimeHours += overtime;
        totals.overtimeAmount += overtime * wage * entry->overtimeMultiplier.value_or(1.0);
    }
    return totals;
}

QList<PersonnelWorkInfo> personnelHours(const Entries &timesheets)
{
    QList<PersonnelWorkInfo> rows;
    QHash<QString, qsizetype> rowOf;
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        const QString id = entry->from.toString();
        if (!id.startsWith(QLatin1String("employees/")))
            continue;
        auto row = rowOf.constFind(id);
        if (row == rowOf.cend()) {
            row = rowOf.insert(id, rows.size());
            rows.append({id});
        }
        if (!hasNormalTimes(*entry))
            continue;
        PersonnelWorkInfo &info = rows[*row];
        info.normalHours += normalHours(*entry);
        info.overtimeHours += overtimeHours(*entry);
        info.amount += wageAmount(*entry);
    }
    std::stable_sort(rows.begin(), rows.end(),
                     [](const PersonnelWorkInfo &a, const PersonnelWorkInfo &b) { return a.amount > b.amount; });
    return rows;
}

int uniquePersonnel(const Entries &timesheets)
{
    QSet<QString> keys;
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        for (const QJsonValue &end : {entry->from, entry->to}) {
            const QString id = end.toString();
            if (id.startsWith(QLatin1String("employees/")))
                keys.insert(id.mid(id.indexOf(QLatin1Char('/')) + 1));
        }
    }
    return int(keys.size());
}

ContractorTotals contractorTotals(const QList<std::shared_ptr<ProjectContractorsModel>> &links,
                                  const QString &currency)
{
    ContractorTotals totals;
    for (const std::shared_ptr<ProjectContractorsModel> &link : links) {
        if (link->balance)
            totals.balance += link->balance->getValueForCurrency(currency);
        if (link->totalPaid)
            totals.paid += link->totalPaid->getValueForCurrency(currency);
    }
    return totals;
}

} // namespace ProjectSummarySums
