#pragma once

#include "records/expense_category.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/tasks_model.h"

#include <QList>
#include <QString>

#include <memory>

// The figures of the project summary: plain functions of the page's lists. Amounts are added as they
// stand, whatever each record's currency; the cards show the sums in the project's currency.
namespace ProjectSummarySums {

using Entries = QList<std::shared_ptr<LedgerModel>>;

// Σ "value"; a missing or non-numeric value is 0.
double totalValue(const Entries &entries);

// Σ "amount" of the work items (a missing amount is 0): what the project's work is worth.
double workItemsTotal(const QList<std::shared_ptr<TasksModel>> &tasks);

// One expense category with the sum of the records tagged with it.
struct ExpenseInfo
{
    double amount = 0;
    ExpenseCategory category;
};
// What becomes of a tag that names no expense category.
enum class OtherTags {
    Skip,
    Keep, // as a category of its own: named by the tag, grey (#9E9E9E), no icon
};
// The categories met in the records' tags, largest amount first (equal amounts in the order first
// met). A record with two category tags counts in both; "expense" and empty tags never count.
QList<ExpenseInfo> expensesByTag(const Entries &expenses, OtherTags others = OtherTags::Skip);
// The share of `amount` in `total` with one decimal and "%"; "0.0%" when the total is 0.
QString shareText(double amount, double total);

// The normal and overtime hours of a timesheet entry by the lenient clock-minute arithmetic: an
// unreadable time adds 0 hours. Normal hours need both times; overtime counts only with
// "is_overtime" true and both overtime times. Not rounded.
double normalHours(const LedgerModel &entry);
double overtimeHours(const LedgerModel &entry);

struct TimesheetTotals
{
    double normalHours = 0;
    double normalAmount = 0;
    double overtimeHours = 0;
    double overtimeAmount = 0;
};

struct PersonnelWorkInfo
{
    QString employeeId;
    double normalHours = 0;
    double overtimeHours = 0;
    double amount = 0;
};

// The timesheet card's figures in one pass over the entries:
// - `totals` over the entries with both normal times and "hourly_wage" (others add nothing);
// - `personnel`: one row per employee ("_from" starting with "employees/"), highest amount first
//   (equal amounts in the order first met); hours count without "hourly_wage", the amount only with it;
// - `uniquePersonnel`: the different employees named by "_from" or "_to".
struct TimesheetSummary
{
    TimesheetTotals totals;
    QList<PersonnelWorkInfo> personnel;
    int uniquePersonnel = 0;
};
TimesheetSummary summarizeTimesheets(const Entries &timesheets);

// The contractor links' totals in one currency. "balance" is what is still owed, "total_paid" what
// was paid; the links' work is worth both together. A missing amount set counts 0.
struct ContractorTotals
{
    double balance = 0;
    double paid = 0;
    double total() const { return balance + paid; }
};
ContractorTotals contractorTotals(const QList<std::shared_ptr<ProjectContractorsModel>> &links,
                                  const QString &currency);

} // namespace ProjectSummarySums
