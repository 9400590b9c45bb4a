#pragma once

#include "records/currency_sums.h"
#include "records/expense_category.h"
#include "records/ledger_model.h"
#include "records/money.h"
#include "records/project_contractors_model.h"
#include "records/tasks_model.h"

#include <QList>
#include <QString>

#include <memory>

// The figures of a project's summary, plain functions of the page's lists, shared by the summary
// cards and the summary PDF so that both show the same figures. Amounts are summed exactly and per
// currency (a record without currency counts as "TRY"); the cards and the document show the
// project's currency first and every other currency met on a line of its own.
namespace ProjectSummarySums {

using Entries = QList<std::shared_ptr<LedgerModel>>;

// Σ "value" per currency; a missing or non-numeric value is 0.
CurrencySums totalValue(const Entries &entries);

// Σ "amount" of the work items (a missing amount is 0): what the project's work is worth, in the
// project's currency.
Money workItemsTotal(const QList<std::shared_ptr<TasksModel>> &tasks);

// One expense category in one currency with the sum of the records tagged with it.
struct ExpenseInfo
{
    Money amount;
    QString currency;
    ExpenseCategory category;
};
// What becomes of a tag that names no expense category.
enum class OtherTags {
    Skip,
    Keep, // as a category of its own: named by the tag, grey (#9E9E9E), no icon
};
// The categories met in the records' tags, one row per category and currency: the rows of
// `headline` first, then those of each other currency in the order of CurrencySums::currencies,
// each currency's rows largest amount first (equal amounts in the order first met). A record with two
// category tags counts in both; "expense" and empty tags never count.
QList<ExpenseInfo> expensesByTag(const Entries &expenses, const QString &headline,
                                 OtherTags others = OtherTags::Skip);
// The share of `amount` in `total` (of one currency) with one decimal and "%"; "0.0%" when the total
// is not above 0.
QString shareText(Money amount, Money total);

// The normal and overtime hours of a timesheet entry: normal hours need both times, overtime counts
// only with "is_overtime" true and both overtime times; a break longer than the span gives 0. An
// unreadable time adds 0 hours (logged once). Not rounded.
double normalHours(const LedgerModel &entry);
double overtimeHours(const LedgerModel &entry);

// One timesheet entry's hours and its stored amount ("value", in its currency), the amount split
// into its normal and overtime parts by `entryPay` at the entry's "hourly_wage" (the parts always add
// up to the stored amount).
struct EntryWork
{
    QString currency;
    double normalHours = 0;
    double overtimeHours = 0;
    Money normalAmount;
    Money overtimeAmount;
};
EntryWork entryWork(const LedgerModel &entry);

struct PersonnelWorkInfo
{
    QString employeeId;
    double normalHours = 0;
    double overtimeHours = 0;
    CurrencySums amount; // in the currencies of the employee's entries
};

// The timesheet figures of the entries:
// - hours and amounts (per currency) over every entry;
// - `personnel`: one row per employee ("_from" starting with "employees/"), most hours (normal and
//   overtime together) first, equal hours in the order first met;
// - `uniquePersonnel`: the different employees named by "_from" or "_to".
struct TimesheetSummary
{
    double normalHours = 0;
    double overtimeHours = 0;
    CurrencySums normalAmount;
    CurrencySums overtimeAmount;
    CurrencySums totalAmount;
    QList<PersonnelWorkInfo> personnel;
    int uniquePersonnel = 0;
};
TimesheetSummary summarizeTimesheets(const Entries &timesheets);

// The contractor links' totals per currency (only currencies in which a link has an amount). "balance"
// is what is still owed, "total_paid" what was paid; the links' work is worth both together. A missing
// amount set counts 0.
struct ContractorTotals
{
    CurrencySums balance;
    CurrencySums paid;
    CurrencySums total() const;
};
ContractorTotals contractorTotals(const QList<std::shared_ptr<ProjectContractorsModel>> &links);

} // namespace ProjectSummarySums
