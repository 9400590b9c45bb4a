#pragma once

#include "records/money.h"

#include <QString>

#include <functional>
#include <optional>
#include <stdexcept>

struct EmployeeModel;
struct LedgerModel;

// The hours, amounts and small texts of timesheet entries. Every function reads only the record or
// the values it is given: hours never depend on the day or the moment they are computed.

// Thrown by the hour functions for a time text they cannot read.
class TimeFormatError : public std::runtime_error
{
public:
    explicit TimeFormatError(const QString &message);
    QString message() const { return QString::fromUtf8(what()); }
};

// The minutes since midnight of an "HH:mm" text. A text that does not split at ":" into exactly two
// parts throws "Geçersiz saat formatı: " and the text; a part that is no decimal integer throws a
// number error naming that part. Hours and minutes are not range-checked ("25:00" is 1500).
qint64 parseStringTime(const QString &text);

// Normal minutes of a shift: from start to end (an end before the start is on the next day, equal
// times are 0), less the break read as a duration; below one minute gives 0. A missing time counts
// as "00:00". Throws TimeFormatError.
qint64 normalMinutes(const std::optional<QString> &start, const std::optional<QString> &end,
                     const std::optional<QString> &breakTime);
// Overtime minutes: from start to end as above, no break. Throws TimeFormatError.
qint64 overtimeMinutes(const std::optional<QString> &start, const std::optional<QString> &end);
// The same in hours, not rounded.
inline double normalHours(const std::optional<QString> &start, const std::optional<QString> &end,
                          const std::optional<QString> &breakTime)
{
    return normalMinutes(start, end, breakTime) / 60.0;
}
inline double overtimeHours(const std::optional<QString> &start, const std::optional<QString> &end)
{
    return overtimeMinutes(start, end) / 60.0;
}

// The hours of a timesheet entry (LedgerModel) or a shift template (ShiftTemplateItem). The overtime
// hours test no overtime flag and apply no multiplier. Both throw TimeFormatError.
template<typename Record> double totalHoursNormal(const Record &record)
{
    return normalHours(record.startTime, record.endTime, record.breakTime);
}
template<typename Record> double totalHoursOvertime(const Record &record)
{
    return overtimeHours(record.overtimeStartTime, record.overtimeEndTime);
}

// Normal hours × wage multiplier, plus overtime hours × overtime multiplier when "is_overtime" is
// exactly true; a missing multiplier is 1. Throws TimeFormatError.
template<typename Record> double weightedHours(const Record &record)
{
    const double normal = totalHoursNormal(record) * record.wageMultiplier.value_or(1.0);
    if (record.isOvertime != true)
        return normal;
    return normal + totalHoursOvertime(record) * record.overtimeMultiplier.value_or(1.0);
}

// The wage of one entry at an hourly rate, in the rate's currency: the normal part (normal hours ×
// wage multiplier × rate) and the whole amount (plus overtime hours × overtime multiplier × rate when
// "is_overtime" is exactly true), each computed exactly from the minutes and rounded half away from
// zero to whole cents; the overtime part is what the whole adds to the normal part, so the parts
// always add up to the amount stored. This is the one amount of an entry: the entry form, the editor
// and the bulk page store `total()`, and the summaries split an entry's amount with it.
struct EntryPay
{
    Money normal;
    Money total;
    Money overtime() const { return total - normal; }
};
EntryPay wagePay(qint64 normalMinutes, double wageMultiplier, qint64 overtimeMinutes,
                 double overtimeMultiplier, Money rate);
// The pay of a timesheet entry (LedgerModel) or a shift template (ShiftTemplateItem) at `rate`; a
// missing multiplier is 1. Throws TimeFormatError.
template<typename Record> EntryPay entryPay(const Record &record, Money rate)
{
    const qint64 overtime =
        record.isOvertime == true ? overtimeMinutes(record.overtimeStartTime, record.overtimeEndTime) : 0;
    return wagePay(normalMinutes(record.startTime, record.endTime, record.breakTime),
                   record.wageMultiplier.value_or(1.0), overtime, record.overtimeMultiplier.value_or(1.0),
                   rate);
}

// The employee's hourly wage in a currency; 0 without rates.
double hourlyWage(const EmployeeModel &employee, const QString &currency);
// The wage amount of an entry for an employee: `entryPay` at the employee's hourly wage in the
// entry's currency ("TRY" when it has none). Throws TimeFormatError.
Money wageAmount(const LedgerModel &entry, const EmployeeModel &employee);

// For views that add stored records up: `hours()`, or 0 with one debug-log line naming the record
// when one of its times cannot be read.
double hoursOrZero(const QString &recordId, const std::function<double()> &hours);
double storedHoursNormal(const LedgerModel &entry);
double storedHoursOvertime(const LedgerModel &entry);

// x written with two decimals from its exact stored value and read back: 7.456 → 7.46,
// 2.675 → 2.67 (stored just below), 0.125 → 0.13 (an exact tie goes away from zero).
double roundToTwoDecimals(double x);
// x with two decimals, trailing zeros and a bare point dropped: 1.5 → "1.5", 2.0 → "2", 10.0 → "10".
QString removeTrailingZeros(double x);
// A spoken duration in the settings' language: 2.5 → "2 saat 30 dakika", 170 → "1 hafta 2 saat",
// 0 → "0 saniye"; a negative duration starts with "-".
QString formatDecimalToTime(double hours);
