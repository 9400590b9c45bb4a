/*
 * Selects the year's unarchived records booked to the claims account and sums their wage- and
 * overtime-weighted hours per local month. The sums are kept as integer milliseconds of an hour in
 * a lazily built Units. A push can then subtract the records that left and add those that joined
 * without rescanning. A reset drops the cache, and the next getMonthlyWorkHours rebuilds it from
 * all entries. Months are found through the year's thirteen boundary instants.
 */
#include "dashboard/annual_work_hours_chart_state.h"

#include "records/ledger_model.h"
#include "utils/application_settings.h"
#include "utils/tallet_functions.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// Milliseconds in an hour: the unit the hours are summed in.
constexpr double kUnit = 3600000.0;

// 0 to 11, the local month of `date`; the bounds of the expected year's months are compared first,
// so that only a record outside that year pays for a time-zone conversion.
int monthOf(qint64 date, const std::array<qint64, 13> &bounds)
{
    // Example: bounds[0..12] are the starts of January to December plus the next January; a
    // mid-March date is at least bounds[2] and below bounds[3], so upper_bound points at index 3
    // and the month is 2.
    if (date >= bounds.front() && date < bounds.back())
        return int(std::upper_bound(bounds.begin(), bounds.end(), date) - bounds.begin()) - 1;
    // Outside the expected year the month comes from the local calendar date, so a stray record
    // still falls into one of the twelve months.
    return QDateTime::fromMSecsSinceEpoch(date).date().month() - 1;
}

} // namespace

const QString AnnualWorkHoursChartState::kClaimsAccount = QStringLiteral("accounts/claims");

const QString AnnualWorkHoursChartState::kQuery =
    QStringLiteral("(r.date >= @startdate) AND (r.date < @enddate) AND (r._to == @acoount) AND "
                   "(r.archived != true)");

AnnualWorkHoursChartState::AnnualWorkHoursChartState(QObject *parent) : YearLedgerState(kQuery, parent) {}

QJsonObject AnnualWorkHoursChartState::choiceVars() const
{
    return {{QStringLiteral("acoount"), kClaimsAccount}};
}

bool AnnualWorkHoursChartState::takes(const LedgerModel &record) const
{
    return record.to == QJsonValue(kClaimsAccount);
}

std::array<qint64, 13> AnnualWorkHoursChartState::monthBounds(int year)
{
    std::array<qint64, 13> bounds{};
    for (int month = 0; month < 12; ++month)
        bounds[month] = QDate(year, month + 1, 1).startOfDay().toMSecsSinceEpoch();
    // The thirteenth bound closes December, so every date of the year lies in [bounds[0],
    // bounds[12]).
    bounds[12] = QDate(year + 1, 1, 1).startOfDay().toMSecsSinceEpoch();
    return bounds;
}

void AnnualWorkHoursChartState::Units::count(const LedgerModel &entry, const std::array<qint64, 13> &bounds,
                                             int sign)
{
    const int month = monthOf(qint64(entry.date.toDouble()), bounds);
    // Example: 7.5 stored normal hours at multiplier 1.5 give 11.25 h, that is 40500000 units; a
    // missing multiplier counts as 1. Rounding each entry to whole units makes adding and later
    // subtracting the same entry cancel exactly.
    normal[month] +=
        sign * std::llround(storedHoursNormal(entry) * entry.wageMultiplier.value_or(1.0) * kUnit);
    // Overtime hours are added only for entries marked as overtime.
    if (entry.isOvertime == true)
        overtime[month] +=
            sign * std::llround(storedHoursOvertime(entry) * entry.overtimeMultiplier.value_or(1.0) * kUnit);
}

AnnualWorkHoursChartState::MonthlySums AnnualWorkHoursChartState::Units::hours() const
{
    MonthlySums sums;
    for (int month = 0; month < 12; ++month) {
        sums.normal[month] = double(normal[month]) / kUnit;
        sums.overtime[month] = double(overtime[month]) / kUnit;
    }
    return sums;
}

AnnualWorkHoursChartState::MonthlySums
AnnualWorkHoursChartState::monthlySums(const QList<std::shared_ptr<LedgerModel>> &entries, int year)
{
    const std::array<qint64, 13> bounds = monthBounds(year);
    Units units;
    for (const std::shared_ptr<LedgerModel> &entry : entries)
        units.count(*entry, bounds, 1);
    return units.hours();
}

void AnnualWorkHoursChartState::entriesReset()
{
    m_units.reset();
}

void AnnualWorkHoursChartState::entriesChanged(const Records &left, const Records &joined)
{
    // With no sums built yet there is nothing to adjust; the first read builds them from all
    // entries.
    if (!m_units)
        return;
    const std::array<qint64, 13> bounds = monthBounds(year());
    for (const std::shared_ptr<LedgerModel> &entry : left)
        m_units->count(*entry, bounds, -1);
    for (const std::shared_ptr<LedgerModel> &entry : joined)
        m_units->count(*entry, bounds, 1);
}

QList<ChartData> AnnualWorkHoursChartState::getMonthlyWorkHours() const
{
    if (!m_units) {
        const std::array<qint64, 13> bounds = monthBounds(year());
        // Built here, inside the const getter, from every current entry, which is why m_units is
        // mutable.
        m_units.emplace();
        for (const std::shared_ptr<LedgerModel> &entry : entries.value())
            m_units->count(*entry, bounds, 1);
    }
    const MonthlySums sums = m_units->hours();
    const QLocale locale(settings().language());
    QList<ChartData> months;
    months.reserve(12);
    for (int month = 0; month < 12; ++month)
        months.append({locale.toString(QDate(2000, month + 1, 1), QStringLiteral("MMM")), sums.normal[month],
                       sums.overtime[month]});
    return months;
}
