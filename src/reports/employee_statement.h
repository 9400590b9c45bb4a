#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/money.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

// What the employee statement's PDF and workbook share: the hour totals, the hours text of a record
// and the texts of the records table. Everything here reads the settings and the project list, so it
// runs on the user-interface thread; the documents are laid out from its texts elsewhere.

// The worked hours of a statement, not rounded.
struct WorkHourTotals
{
    double normalHours = 0;
    double normalHoursWithMultiplier = 0;
    double overtimeHours = 0;
    double overtimeHoursWithMultiplier = 0;
};

// The hours of all records: records tagged "ledger" are skipped; normal hours only where both
// "start_time" and "end_time" are given; overtime only with "is_overtime" true; a missing multiplier
// is 1. Throws TimeFormatError for a time it cannot read.
WorkHourTotals calculateTotalHours(const QList<LedgerModel> &records);

// The hours text of one record: the normal part ("Tam Gün x1.5") and the overtime part
// ("3 Saat x2") joined with " + "; empty when it has neither. Throws TimeFormatError.
QString getEmployeeWorkSummary(const LedgerModel &record);

// One row of the records table, in the language of the settings, with the figures its texts show.
struct StatementRow
{
    QString date;
    QString project;
    QString workType;
    QString description;
    QString amount;
    QString balance;
    bool payment = false;
    QDate day; // invalid for a record without "date" when a `missingDate` text stands for it
    QString currency;
    Money amountValue;
    Money balanceValue; // with the sign of the employee's page

    QStringList texts() const { return {date, project, workType, description, amount, balance}; }
};

// The rows of the records, in the order given. A record without "date" shows `missingDate` when it is
// given, else the date of 0 milliseconds. `paymentWorkType` is the work type of payments. Throws
// TimeFormatError.
QList<StatementRow> statementRows(const EmployeeModel &employee, const QList<LedgerModel> &records,
                                  const std::optional<QString> &missingDate, const QString &paymentWorkType);

// The texts both documents print, looked up in the settings' language.
struct StatementTexts
{
    static QString title();      // "Hesap Dökümü"
    static QString hoursTitle(); // "Toplam Çalışma Süreleri"
    static QStringList tableHeader();
    // The four rows of the hours table, three cells each: the column titles, normal and overtime
    // hours, the totals.
    static QList<QStringList> hoursTable(const WorkHourTotals &totals);
};
