#include "ledger/timesheet_days.h"

#include "ledger/ledger_collection.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "store/condition.h"
#include "store/store_scan.h"

#include <algorithm>
#include <cmath>

namespace {

// A local day lasts 23 to 25 hours; a window longer than this is no day.
constexpr qint64 LongestDayMs = 26LL * 60 * 60 * 1000;
// Windows closer than this are read in one range: a week of days between them costs less to read
// than another statement.
constexpr qint64 OneReadGapMs = 7LL * 24 * 60 * 60 * 1000;

using Window = TimesheetDays::Window;

// The write's windows as few ranges to read: sorted, those near each other joined.
QList<Window> readRanges(QList<Window> windows)
{
    std::sort(windows.begin(), windows.end());
    QList<Window> ranges;
    for (const Window &window : std::as_const(windows)) {
        if (!ranges.isEmpty() && window.first <= ranges.last().second + OneReadGapMs)
            ranges.last().second = std::max(ranges.last().second, window.second);
        else
            ranges.append(window);
    }
    return ranges;
}

// Whether a date of dates lies in window; erases it when asked.
bool holds(std::multiset<qint64> &dates, const Window &window, bool erase)
{
    const auto it = dates.lower_bound(window.first);
    if (it == dates.end() || *it >= window.second)
        return false;
    if (erase)
        dates.erase(it);
    return true;
}

} // namespace

QList<Window> TimesheetDays::windowsOf(const QList<qint64> &dates, const QJsonValue &days)
{
    QList<Window> windows;
    if (days.isUndefined() || days.isNull()) {
        for (const qint64 date : dates)
            windows.append({date, date + 1});
        return windows;
    }
    const QJsonArray list = days.toArray();
    if (!days.isArray() || list.size() != dates.size())
        badRequest(QStringLiteral("\"days\" must hold one [start, end] window per date"));
    for (qsizetype i = 0; i < dates.size(); ++i) {
        const QJsonArray pair = list.at(i).toArray();
        const double start = pair.at(0).toDouble(NAN);
        const double end = pair.at(1).toDouble(NAN);
        if (pair.size() != 2 || !(start <= double(dates.at(i))) || !(double(dates.at(i)) < end) ||
            end - start > double(LongestDayMs))
            badRequest(QStringLiteral("each window of \"days\" must hold its date and last one day at most"));
        windows.append({qint64(start), qint64(end)});
    }
    return windows;
}

TimesheetDays::TimesheetDays(RequestContext &ctx, const QList<qint64> &dates, const QList<Window> &windows,
                             const QSet<QString> &employees, const QList<QJsonObject> &replaced)
    : m_dates(dates), m_windows(windows)
{
    QSet<QString> replacedIds;
    for (const QJsonObject &record : replaced) {
        // Named twice, an entry is still archived once.
        const QString id = record.value("_id").toString();
        if (replacedIds.contains(id))
            continue;
        replacedIds.insert(id);
        const QString employee = record.value("_from").toString();
        if (isTimesheet(record) && employees.contains(employee))
            m_employees[employee].freed.insert(qint64(record.value("date").toDouble()));
    }
    for (const QString &employee : employees)
        m_employees[employee];
    if (employees.isEmpty())
        return;
    const Condition ofEmployees = Condition::memberOf(QStringLiteral("_from"), employees);
    const Condition live = Condition::comparison(QStringLiteral("archived"), Condition::Op::NotEqual, true);
    for (const auto &[first, last] : readRanges(windows)) {
        const Condition stored = Condition::allOf(
            {ofEmployees,
             Condition::comparison(QStringLiteral("date"), Condition::Op::GreaterEqual, double(first)),
             Condition::comparison(QStringLiteral("date"), Condition::Op::Less, double(last)), live});
        for (const QJsonObject &record :
             StoreScan::all(ctx.transaction(), ctx.domain(), LedgerCollection, stored)) {
            // A replaced entry is archived by this write: its day is freed, not taken.
            if (isTimesheet(record) && !replacedIds.contains(record.value("_id").toString()))
                m_employees[record.value("_from").toString()].live.insert(
                    qint64(record.value("date").toDouble()));
        }
    }
}

bool TimesheetDays::isTimesheet(const QJsonObject &record)
{
    return record.value("_from").toString().startsWith(QLatin1String("employees/")) &&
           record.value("_to").toString() == QLatin1String("accounts/claims") &&
           record.value("tags").toArray().contains(QJsonValue(QStringLiteral("tallet")));
}

bool TimesheetDays::claim(const QString &employee, qsizetype dateIndex)
{
    Days &days = m_employees[employee];
    const qint64 date = m_dates.at(dateIndex);
    const Window &window = m_windows.at(dateIndex);
    // An entry the write replaces on this day gives its place to this one, once.
    const bool standsIn = holds(days.freed, window, true);
    if (!standsIn && holds(days.live, window, false)) {
        m_leftOut.append(QJsonObject{{"_from", employee}, {"date", date}});
        return false;
    }
    days.live.insert(date);
    return true;
}
