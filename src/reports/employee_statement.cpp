/*
 * Turns an employee's ledger records into the statement's figures and texts. calculateTotalHours
 * sums normal and overtime hours across the records. getEmployeeWorkSummary writes one record's
 * hours as text. statementRows builds each table row from that text, the record's currency and
 * amount, and the employee's side of the balance. StatementTexts supplies the titles and the hours
 * table in the settings' language.
 */
#include "reports/employee_statement.h"

#include "records/balance_sign.h"
#include "server/record_names.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/tallet_functions.h"

namespace {

// Used when a break, an overtime start or an overtime end is missing, so that value counts as
// 00:00.
const QString kStartOfDay = QStringLiteral("00:00");

bool hasNormalTime(const LedgerModel &record)
{
    // Both times must be present; a record with only one of them adds no normal hours.
    return record.startTime && record.endTime;
}

double normalOf(const LedgerModel &record)
{
    return normalHours(record.startTime, record.endTime, record.breakTime.value_or(kStartOfDay));
}

double overtimeOf(const LedgerModel &record)
{
    // Called only when "is_overtime" is true; a missing start or end is read as 00:00.
    return overtimeHours(record.overtimeStartTime.value_or(kStartOfDay),
                         record.overtimeEndTime.value_or(kStartOfDay));
}

// " x1.5" after a part of the hours text, nothing for a multiplier of 1.
QString multiplierSuffix(double multiplier)
{
    // An exact comparison: a multiplier of 1.0 adds nothing, while 1.5 gives " x1.5".
    return multiplier == 1 ? QString() : QStringLiteral(" x") + removeTrailingZeros(multiplier);
}

} // namespace

WorkHourTotals calculateTotalHours(const QList<LedgerModel> &records)
{
    WorkHourTotals totals;
    for (const LedgerModel &record : records) {
        // Records tagged "ledger" add no hours, even when they carry times.
        if (hasTag(record, QStringLiteral("ledger")))
            continue;
        if (hasNormalTime(record)) {
            const double hours = normalOf(record);
            totals.normalHours += hours;
            // Each record's hours are weighted by that record's own multiplier. For example, 8
            // hours at 1.5 add 8 to normalHours and 12 to normalHoursWithMultiplier.
            totals.normalHoursWithMultiplier += hours * record.wageMultiplier.value_or(1.0);
        }
        // Compared with true, so an empty isOvertime counts as no overtime.
        if (record.isOvertime == true) {
            const double hours = overtimeOf(record);
            totals.overtimeHours += hours;
            totals.overtimeHoursWithMultiplier += hours * record.overtimeMultiplier.value_or(1.0);
        }
    }
    return totals;
}

QString getEmployeeWorkSummary(const LedgerModel &record)
{
    const Formating formating;
    QStringList parts;
    if (hasNormalTime(record)) {
        // The hours are rounded to two decimals only for this text; the totals in
        // calculateTotalHours stay unrounded.
        parts.append(formating.formatHoursToDays(roundToTwoDecimals(normalOf(record))) +
                     multiplierSuffix(record.wageMultiplier.value_or(1.0)));
    }
    if (record.isOvertime == true) {
        parts.append(formating.formatOnlyHours(roundToTwoDecimals(overtimeOf(record))) +
                     multiplierSuffix(record.overtimeMultiplier.value_or(1.0)));
    }
    // With only one part present there is no " + " separator.
    return parts.join(QStringLiteral(" + "));
}

QList<StatementRow> statementRows(const EmployeeModel &employee, const QList<LedgerModel> &records,
                                  const std::optional<QString> &missingDate, const QString &paymentWorkType)
{
    const Formating formating;
    const QString employeeId = employee.id.value_or(QString());
    // Looked up once for all rows instead of once per record.
    const QString paymentText = AppLocale().getLang(QStringLiteral("Ödeme"), QStringLiteral("L624"));
    QList<StatementRow> rows;
    rows.reserve(records.size());
    for (const LedgerModel &record : records) {
        StatementRow row;
        row.payment = hasTag(record, QStringLiteral("payment"));
        // Only a numeric date is read. Any other value, text included, counts as missing and uses
        // missingDate if one is given.
        if (record.date.isDouble() || !missingDate) {
            const QDateTime date = QDateTime::fromMSecsSinceEpoch(qint64(record.date.toDouble()));
            row.date = formating.formatDate(date);
            row.day = date.toLocalTime().date();
        } else {
            // day stays an invalid QDate on this branch.
            row.date = *missingDate;
        }
        // Payments show the fixed payment texts instead of a project and hours, so
        // getEmployeeWorkSummary is never called for them.
        if (row.payment) {
            row.project = paymentText;
            row.workType = paymentWorkType;
        } else {
            // The project name is found from the text of projectLinkId.
            row.project = formating.capitalize(getProjectName(record.projectLinkId.toString()));
            row.workType = getEmployeeWorkSummary(record);
        }
        row.description = record.description.toString();
        row.currency = ledgerCurrency(record);
        row.amountValue = ledgerValue(record);
        row.amount = formating.money(row.amountValue, row.currency);
        // Picks the balance on the employee's side: fromBalance when the record comes from this
        // employee, otherwise toBalance. An employee without an id always takes toBalance.
        const bool fromEmployee = !employeeId.isEmpty() && record.from.toString() == employeeId;
        row.balanceValue = BalanceSign::shown(
            BalanceKind::Employee, Money::fromJson(fromEmployee ? record.fromBalance : record.toBalance));
        row.balance = formating.money(row.balanceValue, row.currency);
        rows.append(row);
    }
    return rows;
}

QString StatementTexts::title()
{
    return AppLocale().getLang(QStringLiteral("Hesap Dökümü"), QStringLiteral("L220"));
}

QString StatementTexts::hoursTitle()
{
    return AppLocale().getLang(QStringLiteral("Toplam Çalışma Süreleri"), QStringLiteral("L520"));
}

QStringList StatementTexts::tableHeader()
{
    // Six titles, one for each cell of StatementRow::texts(), in the same order.
    return {AppLocale().getLang(QStringLiteral("Tarih"), QStringLiteral("L491")),
            AppLocale().getLang(QStringLiteral("Proje"), QStringLiteral("L386")),
            AppLocale().getLang(QStringLiteral("Çalışma Türü"), QStringLiteral("L617")),
            AppLocale().getLang(QStringLiteral("Açıklama"), QStringLiteral("L43")),
            AppLocale().getLang(QStringLiteral("Tutar"), QStringLiteral("L523")),
            AppLocale().getLang(QStringLiteral("Bakiye"), QStringLiteral("L46"))};
}

QList<QStringList> StatementTexts::hoursTable(const WorkHourTotals &totals)
{
    const Formating formating;
    const auto hours = [&formating](double value) { return formating.formatHoursToDaysAndHours(value); };
    // The totals row adds normal and overtime within each column. For example, 8 normal hours and
    // 3 overtime hours give 11 in the first column.
    return {
        {QString(), AppLocale().getLang(QStringLiteral("Normal"), QStringLiteral("L324")),
         AppLocale().getLang(QStringLiteral("Çarpanlı"), QStringLiteral("L619"))},
        {AppLocale().getLang(QStringLiteral("Normal Mesai"), QStringLiteral("L325")),
         hours(totals.normalHours), hours(totals.normalHoursWithMultiplier)},
        {AppLocale().getLang(QStringLiteral("Fazla Mesai"), QStringLiteral("L152")),
         hours(totals.overtimeHours), hours(totals.overtimeHoursWithMultiplier)},
        {AppLocale().getLang(QStringLiteral("Toplam"), QStringLiteral("L512")),
         hours(totals.normalHours + totals.overtimeHours),
         hours(totals.normalHoursWithMultiplier + totals.overtimeHoursWithMultiplier)},
    };
}
