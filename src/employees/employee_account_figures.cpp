/*
 * Computes an employee's monthly figures from the ledger records that match the chosen currency.
 * Each figure is a sum or a search over those records, split by direction. A record whose from-id
 * is the employee counts as outgoing, feeding earnings, hours and timesheet days. A record whose
 * to-id is the employee counts as incoming and feeds payments.
 */
#include "employees/employee_account_figures.h"

#include "accounts/currency_filter_box.h"
#include "utils/tallet_functions.h"

#include <QDateTime>

#include <algorithm>

namespace {

bool hasAnyTag(const LedgerModel &record, const QStringList &tags)
{
    // A record without tags never matches. Otherwise a single tag whose string is in `tags` is
    // enough.
    if (!record.tags)
        return false;
    return std::any_of(record.tags->cbegin(), record.tags->cend(),
                       [&tags](const QJsonValue &tag) { return tags.contains(tag.toString()); });
}

} // namespace

EmployeeAccountFigures::EmployeeAccountFigures(const Records &records, QString employeeId, QString currency)
    : m_employeeId(std::move(employeeId))
{
    // Null records are dropped here, so every later loop dereferences without a check.
    for (const std::shared_ptr<LedgerModel> &record : records)
        if (record && matchesCurrency(*record, currency))
            m_records.append(record);
}

bool EmployeeAccountFigures::matchesCurrency(const LedgerModel &record, const QString &currency)
{
    return ledgerCurrency(record) == currency;
}

bool EmployeeAccountFigures::fromEmployee(const LedgerModel &record) const
{
    return record.from.toString() == m_employeeId;
}

bool EmployeeAccountFigures::toEmployee(const LedgerModel &record) const
{
    return record.to.toString() == m_employeeId;
}

Money EmployeeAccountFigures::sumOf(bool outgoing) const
{
    Money sum;
    for (const auto &record : m_records)
        if (outgoing ? fromEmployee(*record) : toEmployee(*record))
            sum += ledgerValue(*record);
    return sum;
}

Money EmployeeAccountFigures::earnings() const
{
    return sumOf(true);
}

Money EmployeeAccountFigures::payments() const
{
    return sumOf(false);
}

Money EmployeeAccountFigures::openingBalance() const
{
    // The first record in the service's running order: its balance after it, less its own effect.
    const std::shared_ptr<LedgerModel> *earliest = nullptr;
    for (const auto &record : m_records)
        if (!earliest || ledgerBefore(*record, **earliest))
            earliest = &record;
    if (!earliest)
        return {};
    const LedgerModel &record = **earliest;
    // Example: a record leaving the employee with a fromBalance of 500 and a value of 120 means
    // the balance before it was 620. For a record reaching the employee, the value is subtracted
    // from toBalance instead.
    if (fromEmployee(record))
        return Money::fromJson(record.fromBalance) + ledgerValue(record);
    return Money::fromJson(record.toBalance) - ledgerValue(record);
}

double EmployeeAccountFigures::normalHours() const
{
    double sum = 0;
    for (const auto &record : m_records)
        if (fromEmployee(*record) && record->startTime && record->endTime)
            sum += storedHoursNormal(*record) * record->wageMultiplier.value_or(1.0);
    return sum;
}

double EmployeeAccountFigures::overtimeHours() const
{
    double sum = 0;
    for (const auto &record : m_records)
        if (fromEmployee(*record) && record->isOvertime == true)
            sum += storedHoursOvertime(*record) * record->overtimeMultiplier.value_or(1.0);
    return sum;
}

std::shared_ptr<LedgerModel> EmployeeAccountFigures::firstOn(const QDate &day, bool outgoing,
                                                             const QStringList &tags) const
{
    for (const auto &record : m_records) {
        // The records are newest first, so the first match on the day is the newest one.
        if (!(outgoing ? fromEmployee(*record) : toEmployee(*record)) || !hasAnyTag(*record, tags))
            continue;
        const QDate date =
            QDateTime::fromMSecsSinceEpoch(qint64(record->date.toDouble())).toLocalTime().date();
        if (date == day)
            return record;
    }
    return nullptr;
}

std::shared_ptr<LedgerModel> EmployeeAccountFigures::talletOn(const QDate &day) const
{
    return firstOn(day, true, {QStringLiteral("tallet")});
}

std::shared_ptr<LedgerModel> EmployeeAccountFigures::paymentOn(const QDate &day) const
{
    return firstOn(day, false, {QStringLiteral("ledger"), QStringLiteral("payment")});
}
