#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <set>
#include <utility>

class RequestContext;

// One timesheet entry a day for each employee, whatever the shape of the write: the entries are
// judged as they will be stored (the employee of an item of "_employees", or of the record alone),
// new ones and those that replace others alike. An entry whose employee has a live timesheet entry
// on its day already (stored before, or stored earlier by the same write) is left out and named in
// the answer, unless the write replaces an entry of that employee on that day (an edit that keeps
// its day, or one of two stored twice before). Entries stored twice before stay as they are.
//
// The service knows no time zone: a date's day is the window the writer sends under "days" (one
// [start, end) pair of milliseconds per date, holding the date: the writer's local day), or the
// date alone. The stored entries are read after the company's lock is taken (the ledger writer's
// caller takes it), so two writers of the same day, on one instance or several, see each other's
// entries. The cost follows the write: stored entries are read near the write's days only, and each
// entry is judged by a lookup in its employee's entries ordered by date.
class TimesheetDays
{
public:
    using Window = std::pair<qint64, qint64>;

    // The day of each date: the windows of "days", or each date alone without it. Throws
    // "bad_request" for windows that do not hold their date or last longer than a day (checked for
    // every write that carries "days").
    static QList<Window> windowsOf(const QList<qint64> &dates, const QJsonValue &days);

    // Reads the live timesheet entries of `employees` near `windows`; those of `replaced` (stored
    // records the write archives) free their days instead.
    TimesheetDays(RequestContext &ctx, const QList<qint64> &dates, const QList<Window> &windows,
                  const QSet<QString> &employees, const QList<QJsonObject> &replaced);

    // A timesheet entry: an employee's working day booked to the claims account and tagged as one.
    static bool isTimesheet(const QJsonObject &record);

    // Claims the employee's day of date number `dateIndex`: false, and noted as left out, when it is
    // taken.
    bool claim(const QString &employee, qsizetype dateIndex);
    // The employee items and dates left out: [{"_from", "date"}], in the order of the claims.
    const QJsonArray &leftOut() const { return m_leftOut; }

private:
    struct Days
    {
        std::multiset<qint64> live;  // dates of live timesheet entries: stored, and claimed
        std::multiset<qint64> freed; // dates of the replaced ones not stood in for yet
    };

    QList<qint64> m_dates;
    QList<Window> m_windows;
    QHash<QString, Days> m_employees;
    QJsonArray m_leftOut;
};
