#include "ledger/timesheet_days.h"

#include "ledger/ledger_collection.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "store/condition.h"
#include "store/store_scan.h"

#include <algorithm>

namespace {

// A local day lasts 23 to 25 hours; a window longer than this is no day.
constexpr qint64 LongestDayMs = 26LL * 60 * 60 * 1000;

QList<std::pair<qint64, qint64>> windowsOf(const QList<qint64> &dates, const QJsonValue &days)
{
    QList<std::pair<qint64, qint64>> windows;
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

} // namespace

TimesheetDays::TimesheetDays(RequestContext &ctx, const QList<qint64> &dates, const QJsonValue &days,
                             const QStringList &employees)
    : m_dates(dates), m_windows(windowsOf(dates, days))
{
    if (employees.isEmpty() || m_windows.isEmpty())
        return;
    qint64 first = m_windows.first().first;
    qint64 last = m_windows.first().second;
    for (const auto &[start, end] : std::as_const(m_windows)) {
        first = std::min(first, start);
        last = std::max(last, end);
    }
    const Condition stored = Condition::allOf(
        {Condition::memberOf(QStringLiteral("_from"), QSet<QString>(employees.cbegin(), employees.cend())),
         Condition::comparison(QStringLiteral("date"), Condition::Op::GreaterEqual, double(first)),
         Condition::comparison(QStringLiteral("date"), Condition::Op::Less, double(last)),
         Condition::comparison(QStringLiteral("archived"), Condition::Op::NotEqual, true)});
    for (const QJsonObject &record :
         StoreScan::all(ctx.transaction(), ctx.domain(), LedgerCollection, stored)) {
        if (!isTimesheet(record))
            continue;
        const qint64 date = qint64(record.value("date").toDouble());
        for (qsizetype i = 0; i < m_windows.size(); ++i) {
            if (date >= m_windows.at(i).first && date < m_windows.at(i).second)
                m_taken.insert({record.value("_from").toString(), i});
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
    // Two dates of one write on the same day take that day once.
    for (qsizetype i = 0; i < m_windows.size(); ++i) {
        const qint64 date = m_dates.at(dateIndex);
        if (m_taken.contains({employee, i}) && date >= m_windows.at(i).first &&
            date < m_windows.at(i).second) {
            m_leftOut.append(QJsonObject{{"_from", employee}, {"date", date}});
            return false;
        }
    }
    m_taken.insert({employee, dateIndex});
    return true;
}
