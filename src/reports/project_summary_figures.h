#pragma once

#include "records/ledger_model.h"
#include "records/project_contractors_model.h"

#include <QColor>
#include <QDate>
#include <QList>
#include <QPair>
#include <QString>

#include <memory>

// The figures of a project's account summary, computed from the project page's lists. Amounts are
// added as they stand, whatever each record's currency; the document prints them in the project's
// currency. All run on the user-interface thread (names come from the employee list).

using SummaryEntries = QList<std::shared_ptr<LedgerModel>>;
using SummaryLinks = QList<std::shared_ptr<ProjectContractorsModel>>;

struct ExpenseSummary
{
    QString name; // the category's name, or the tag itself
    double amount = 0;
};
// Category tag and its summary, largest amount first.
using ExpensesByCategory = QList<QPair<QString, ExpenseSummary>>;

struct PersonnelDetail
{
    QString id;
    QString name;
    double normalHours = 0;
    double overtimeHours = 0;
    double totalPay = 0;
};

struct TimesheetSummary
{
    double normalHours = 0;
    double overtimeHours = 0;
    double normalPay = 0;
    double overtimePay = 0;
    double totalPay = 0;
    QList<PersonnelDetail> personnel; // most normal hours first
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
    double totalBalance = 0; // still owed
    double totalPaid = 0;
    double totalAmount = 0; // the links' work: owed and paid together
};

// Every tag but "expense" gets the entry's whole value; an entry tagged only "expense" counts nowhere.
ExpensesByCategory calculateExpensesByCategory(const SummaryEntries &expenses);

// Hours and pay of the entries (both normal times needed). A break longer than the span gives 0
// normal hours, never negative. Pay = "hourly_wage" × hours × multiplier (no wage: no pay). One
// personnel row per "_from"; an entry without it counts in the totals only. Throws TimeFormatError
// for a time that cannot be read.
TimesheetSummary calculateTimesheetSummary(const SummaryEntries &timesheets);

// The calendar days from the first entry's day to the last one's (capped at today), both counted;
// without dated entries 0 days and today as both dates.
DurationInfo calculateDuration(const SummaryEntries &timesheets);

// The links' count and their "balance" and "total_paid" in `currency`; absent amounts count 0.
ContractorSummary calculateContractorSummary(const SummaryLinks &links, const QString &currency);

// The colour of an expense category; grey (#9E9E9E) for a tag that is no category.
QColor pdfColorFromName(const QString &category);

// Minutes since midnight of a time text, read from its first two parts ("18:00:00" is 1080). Throws
// TimeFormatError when there are fewer than two parts or one of them is no whole number.
qint64 parseTimeToMinutes(const QString &text);

// The name of the employee with this "_id"; empty when unknown or unnamed.
QString getPersonnelName(const QString &employeeId);
