#pragma once

#include "records/ledger_model.h"

#include <QDate>
#include <QList>
#include <QString>

#include <memory>

// The figures of an employee's month, computed from that month's ledger records of one currency
// (a record without currency counts as "TRY"; other currencies are never converted or added).
// Signs follow the service's running balances: a record lowers the balance of its "_from" and
// raises that of its "_to".
class EmployeeAccountFigures
{
public:
    using Records = QList<std::shared_ptr<LedgerModel>>;

    // `records` newest first (date, then creation), as the summary holds them.
    EmployeeAccountFigures(const Records &records, QString employeeId, QString currency);

    static bool matchesCurrency(const LedgerModel &record, const QString &currency);

    // Every record leaving the employee, whatever its tags.
    Money earnings() const;
    // Every record reaching the employee, whatever its tags.
    Money payments() const;
    // Earnings less payments.
    Money monthBalance() const { return earnings() - payments(); }
    // The employee's stored balance before the month's earliest record, as the service ran the
    // balances (date, then creation, then "_key"); 0 without records.
    Money openingBalance() const;
    // Normal hours × wage multiplier of the records leaving the employee that have both times.
    double normalHours() const;
    // Overtime hours × overtime multiplier of the records leaving the employee marked as overtime.
    double overtimeHours() const;

    // The newest timesheet entry of the employee on `day` (local date); null when none.
    std::shared_ptr<LedgerModel> talletOn(const QDate &day) const;
    // The newest payment ("ledger" or "payment") to the employee on `day`; null when none.
    std::shared_ptr<LedgerModel> paymentOn(const QDate &day) const;

private:
    Money sumOf(bool outgoing) const;
    bool fromEmployee(const LedgerModel &record) const;
    bool toEmployee(const LedgerModel &record) const;
    std::shared_ptr<LedgerModel> firstOn(const QDate &day, bool outgoing, const QStringList &tags) const;

    Records m_records; // matching the currency only
    QString m_employeeId;
};
