#pragma once

#include "records/currency_sums.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "reports/project_summary_sums.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The figures of a project's account summary document, computed from the project page's lists by
// the same functions as the summary cards (ProjectSummarySums), so that screen and document show
// the same figures: exact, per currency. All run on the user-interface thread (names come from the
// employee list).

using SummaryEntries = QList<std::shared_ptr<LedgerModel>>;
using SummaryLinks = QList<std::shared_ptr<ProjectContractorsModel>>;

struct ExpenseSummary
{
    QString name; // the category's name, or the tag itself
    Money amount;
    QString currency;
};
// Category tag and its summary: the rows of the project's currency first, largest amount first.
using ExpensesByCategory = QList<QPair<QString, ExpenseSummary>>;

struct PersonnelDetail
{
    QString id;
    QString name;
    double normalHours = 0;
    double overtimeHours = 0;
    CurrencySums totalPay;
};

struct TimesheetSummary
{
    double normalHours = 0;
    double overtimeHours = 0;
    CurrencySums normalPay;
    CurrencySums overtimePay;
    CurrencySums totalPay;
    QList<PersonnelDetail> personnel; // most hours first
};

struct DurationInfo
{
    qint64 days = 0;
    QDate firstDate;
    QDate lastDate;
};

struct ContractorSummary
{
    int contractorCount = 0;
    CurrencySums totalBalance; // still owed
    CurrencySums totalPaid;
    CurrencySums totalAmount; // the links' work: owed and paid together
};

// Every tag but "expense" gets the entry's whole value, per currency; an entry tagged only "expense"
// counts nowhere.
ExpensesByCategory calculateExpensesByCategory(const SummaryEntries &expenses, const QString &currency);

// The timesheet figures of ProjectSummarySums::summarizeTimesheets with the employees' names. A
// document must not print figures it could not read: a time text that cannot be read throws
// TimeFormatError naming the text.
TimesheetSummary calculateTimesheetSummary(const SummaryEntries &timesheets);

// The calendar days from the first entry's day to the last one's (capped at today), both counted;
// without dated entries 0 days and today as both dates.
DurationInfo calculateDuration(const SummaryEntries &timesheets);

// The links' count and their "balance" and "total_paid" per currency; absent amounts count 0.
ContractorSummary calculateContractorSummary(const SummaryLinks &links);

// The colour of an expense category; grey (#9E9E9E) for a tag that is no category.
QColor pdfColorFromName(const QString &category);

// The name of the employee with this "_id"; empty when unknown or unnamed.
QString getPersonnelName(const QString &employeeId);
