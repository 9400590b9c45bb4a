/*
 * Turns one ledger entry and its employee into the display strings of a recent row, and builds the
 * hours chips that the delegate paints. Text is capitalized through Formating, and missing values
 * fall back to an empty name and the default currency code.
 */
#include "dashboard/recent_tallet_row.h"

#include "records/currency_info.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "server/record_names.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

namespace {

const QColor kNormalColour(0x21, 0x96, 0xF3);   // blue
const QColor kOvertimeColour(0xFF, 0x98, 0x00); // orange

QString multiplierMark(double multiplier)
{
    // A multiplier of exactly 1.0, or a missing one through value_or(1.0) at the callers, gives no
    // mark.
    return multiplier == 1.0 ? QString() : QStringLiteral("x") + removeTrailingZeros(multiplier);
}

} // namespace

RecentTalletRow RecentTalletRow::of(const LedgerModel &entry, const EmployeeModel &employee)
{
    const Formating format;
    return {format.capitalize(employee.name.value_or(QString())),
            format.capitalize(getProjectName(entry.projectLinkId.toString())),
            format.capitalize(entry.description.toString()), chipsOf(entry),
            format.currency(format.plain(entry.value.toDouble()),
                            entry.currency.value_or(CurrencyInfo::defaultCode()))};
}

QList<RecentTalletRow::Chip> RecentTalletRow::chipsOf(const LedgerModel &entry)
{
    const Formating format;
    QList<Chip> chips;
    // An entry without both times gets no normal chip, so one with overtime shows the overtime
    // chip alone, and one with neither gets an empty list.
    if (entry.startTime && entry.endTime) {
        const double hours = roundToTwoDecimals(storedHoursNormal(entry));
        // Normal hours are formatted as days, overtime hours further down only as hours.
        chips.append({kNormalColour, format.formatHoursToDays(hours),
                      multiplierMark(entry.wageMultiplier.value_or(1.0))});
    }
    if (entry.isOvertime == true) {
        const double hours = roundToTwoDecimals(storedHoursOvertime(entry));
        chips.append({kOvertimeColour, format.formatOnlyHours(hours),
                      multiplierMark(entry.overtimeMultiplier.value_or(1.0))});
    }
    return chips;
}
