/*
 * Works out the project summary's figures from the page's record lists: ledger values summed per
 * currency, the work items' sum, expense rows grouped by category tag and currency, share texts,
 * timesheet hours and pay split into normal and overtime parts, and contractor link totals. The
 * functions keep no state between calls. summarizeTimesheets runs each entry through entryWork,
 * which takes its hours from normalHours and overtimeHours and splits the stored amount with
 * normalPart. Amounts always go into CurrencySums keyed by the record's currency, so different
 * currencies are never added together.
 */
#include "reports/project_summary_sums.h"

#include "records/currency_info.h"
#include "utils/tallet_functions.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <cstdlib>

namespace ProjectSummarySums {

namespace {

bool hasNormalTimes(const LedgerModel &entry)
{
    return entry.startTime && entry.endTime;
}

// Overtime needs the flag set and both overtime times present; otherwise the entry's whole amount
// is treated as normal.
bool countsOvertime(const LedgerModel &entry)
{
    return entry.isOvertime == true && entry.overtimeStartTime && entry.overtimeEndTime;
}

// The stored amount's normal part: as `entryPay` splits it at the entry's own wage; when the stored
// amount is not what that wage gives (no wage, or written otherwise), in the same proportion.
Money normalPart(const LedgerModel &entry, Money value)
{
    // Without counted overtime the whole stored amount is normal, so entryWork's overtime part
    // comes out as zero.
    if (!countsOvertime(entry))
        return value;
    try {
        // A missing wage is passed to entryPay as 0.
        const EntryPay pay = entryPay(entry, Money::fromDouble(entry.hourlyWage.value_or(0.0)));
        // A stored amount equal to what entryPay computes takes its normal part unchanged.
        if (pay.total == value)
            return pay.normal;
        // Otherwise the stored amount is split in the computed proportion, e.g. stored 150 against
        // a computed total of 100 with 80 normal gives 120 normal; a TimeFormatError or a computed
        // total that is invalid or not above 0 leaves the whole amount normal.
        if (pay.total.isValid() && pay.total > Money())
            return value.scaled(pay.normal.units(), pay.total.units());
    } catch (const TimeFormatError &) {
    }
    return value;
}

} // namespace

CurrencySums totalValue(const Entries &entries)
{
    CurrencySums sums;
    for (const std::shared_ptr<LedgerModel> &entry : entries)
        sums.add(ledgerCurrency(*entry), ledgerValue(*entry));
    return sums;
}

Money workItemsTotal(const QList<std::shared_ptr<TasksModel>> &tasks)
{
    // Each item's double is turned into Money before adding, so the running sum stays in Money's
    // exact units.
    Money sum;
    for (const std::shared_ptr<TasksModel> &task : tasks)
        sum += Money::fromDouble(task->amount.value_or(0.0));
    return sum;
}

QList<ExpenseInfo> expensesByTag(const Entries &expenses, const QString &headline, OtherTags others)
{
    QHash<QString, const ExpenseCategory *> categories;
    for (const ExpenseCategory &category : expenseCategories())
        categories.insert(category.value, &category);

    QList<ExpenseInfo> found;
    // One row per category and currency pair, so two records in the same currency with the same
    // tag add into a single row.
    QHash<QString, qsizetype> rowOf; // currency, a tab, the tag
    CurrencySums currencies;
    for (const std::shared_ptr<LedgerModel> &entry : expenses) {
        // Records without tags never appear in any row.
        if (!entry->tags)
            continue;
        const Money value = ledgerValue(*entry);
        const QString currency = ledgerCurrency(*entry);
        for (const QJsonValue &tag : *entry->tags) {
            const QString text = tag.toString();
            const ExpenseCategory *category = categories.value(text);
            // Under Skip an unknown tag is dropped; under Keep only an empty tag and "expense" are
            // dropped, and every other unknown tag gets a row.
            if (!category &&
                (others == OtherTags::Skip || text.isEmpty() || text == QLatin1String("expense")))
                continue;
            const QString key = currency + u'\t' + text;
            auto row = rowOf.constFind(key);
            if (row == rowOf.cend()) {
                row = rowOf.insert(key, found.size());
                found.append(
                    {Money(), currency,
                     category ? *category : ExpenseCategory{text, {QString(), text}, 0, 0xFF9E9E9E}});
                // Adding zero registers the currency, so the order built below includes every
                // currency that has a row.
                currencies.add(currency, Money());
            }
            // The record's whole value goes to each of its category tags, so a record with two
            // tags counts fully in both rows.
            found[*row].amount += value;
        }
    }
    QStringList order = currencies.currencies();
    // Removing before prepending keeps `headline` from appearing twice; it leads even if no row
    // uses it.
    order.removeOne(headline);
    order.prepend(headline);
    // Rows are ordered by their currency's position first, then by larger amount; stable_sort
    // keeps equal amounts in the order first met.
    std::stable_sort(found.begin(), found.end(), [&order](const ExpenseInfo &a, const ExpenseInfo &b) {
        const qsizetype first = order.indexOf(a.currency);
        const qsizetype second = order.indexOf(b.currency);
        return first != second ? first < second : a.amount > b.amount;
    });
    return found;
}

QString shareText(Money amount, Money total)
{
    // A total that is not above 0, or an invalid amount, gives "0.0%" and avoids a division by
    // zero.
    if (!(total > Money()) || !amount.isValid())
        return QStringLiteral("0.0%");
    // Tenths of a per cent, rounded half away from zero on the exact amounts.
    const qint64 tenths = amount.scaled(1000, total.units()).units();
    // The sign is printed separately because -5 tenths would otherwise give 0 and -5 from the
    // division and remainder, printing "0.-5%" instead of "-0.5%".
    const qint64 magnitude = std::abs(tenths);
    return (tenths < 0 ? QStringLiteral("-") : QString()) + QString::number(magnitude / 10) + u'.' +
           QString::number(magnitude % 10) + u'%';
}

double normalHours(const LedgerModel &entry)
{
    // Normal hours need both start and end times; otherwise the entry adds 0.
    return hasNormalTimes(entry) ? storedHoursNormal(entry) : 0.0;
}

double overtimeHours(const LedgerModel &entry)
{
    return countsOvertime(entry) ? storedHoursOvertime(entry) : 0.0;
}

EntryWork entryWork(const LedgerModel &entry)
{
    EntryWork work;
    work.currency = ledgerCurrency(entry);
    work.normalHours = normalHours(entry);
    work.overtimeHours = overtimeHours(entry);
    const Money value = ledgerValue(entry);
    work.normalAmount = normalPart(entry, value);
    // The overtime part is the remainder, so the two parts always add up to the stored amount
    // exactly.
    work.overtimeAmount = value - work.normalAmount;
    return work;
}

TimesheetSummary summarizeTimesheets(const Entries &timesheets)
{
    TimesheetSummary summary;
    QHash<QString, qsizetype> rowOf;
    QSet<QString> toEmployees;
    for (const std::shared_ptr<LedgerModel> &entry : timesheets) {
        const EntryWork work = entryWork(*entry);
        summary.normalHours += work.normalHours;
        summary.overtimeHours += work.overtimeHours;
        summary.normalAmount.add(work.currency, work.normalAmount);
        summary.overtimeAmount.add(work.currency, work.overtimeAmount);
        summary.totalAmount.add(work.currency, work.normalAmount + work.overtimeAmount);
        // Hours and amounts count for every entry, but only an employee in "_from" gets a
        // personnel row.
        const QString from = entry->from.toString();
        if (from.startsWith(QLatin1String("employees/"))) {
            auto row = rowOf.constFind(from);
            if (row == rowOf.cend()) {
                row = rowOf.insert(from, summary.personnel.size());
                summary.personnel.append({from});
            }
            PersonnelWorkInfo &info = summary.personnel[*row];
            info.normalHours += work.normalHours;
            info.overtimeHours += work.overtimeHours;
            info.amount.add(work.currency, work.normalAmount + work.overtimeAmount);
        }
        const QString to = entry->to.toString();
        // Employees in "_to" count only toward uniquePersonnel.
        if (to.startsWith(QLatin1String("employees/")))
            toEmployees.insert(to);
    }
    // One prefix for all: the whole ids are as different as their keys.
    for (const QString &id : std::as_const(toEmployees)) {
        // Ids in "_to" without a row are counted first, then the rows are added: rows A and B with
        // "_to" ids {B, C} give 1 + 2 = 3.
        if (!rowOf.contains(id))
            ++summary.uniquePersonnel;
    }
    summary.uniquePersonnel += int(rowOf.size());
    std::stable_sort(summary.personnel.begin(), summary.personnel.end(),
                     [](const PersonnelWorkInfo &a, const PersonnelWorkInfo &b) {
                         return a.normalHours + a.overtimeHours > b.normalHours + b.overtimeHours;
                     });
    return summary;
}

CurrencySums ContractorTotals::total() const
{
    // The links' work is the owed balance plus the paid amount, added per currency.
    CurrencySums sums = balance;
    sums += paid;
    return sums;
}

ContractorTotals contractorTotals(const QList<std::shared_ptr<ProjectContractorsModel>> &links)
{
    ContractorTotals totals;
    // Only supported currencies with a non-zero amount are added, so a currency no link uses never
    // shows; a missing amount set adds nothing.
    const auto addNonZero = [](CurrencySums &sums, const std::optional<CurrencyRates> &amounts) {
        if (!amounts)
            return;
        for (const CurrencyInfo &currency : supportedCurrencies()) {
            const Money amount = amounts->moneyFor(currency.code);
            if (!amount.isZero())
                sums.add(currency.code, amount);
        }
    };
    for (const std::shared_ptr<ProjectContractorsModel> &link : links) {
        addNonZero(totals.balance, link->balance);
        addNonZero(totals.paid, link->totalPaid);
    }
    return totals;
}

} // namespace ProjectSummarySums
