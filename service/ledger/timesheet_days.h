#pragma once

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <utility>

class RequestContext;

// One timesheet entry a day for each employee. A write of new timesheet entries claims, for each
// employee item and date, the employee's day; a day that holds a live timesheet entry of the employee
// already (stored before, or claimed earlier in the same write) is left out and named in the answer.
// Entries stored twice before stay as they are.
//
// The service knows no time zone: a date's day is the window the writer sends under "days" (one
// [start, end) pair of milliseconds per date, holding the date: the writer's local day), or the
// date alone. The stored entries are read after the company's lock is taken (the ledger writer's
// caller takes it), so two writers of the same day, on one instance or several, see each other's
// entries.
class TimesheetDays
{
public:
    // Reads the live timesheet entries of `employees` that fall in the windows of `dates`.
    TimesheetDays(RequestContext &ctx, const QList<qint64> &dates, const QJsonValue &days,
                  const QStringList &employees);

    // A timesheet entry: an employee's working day booked to the claims account and tagged as one.
    static bool isTimesheet(const QJsonObject &record);

    // Claims the employee's day of date number `dateIndex`: false, and noted as left out, when it is
    // taken.
    bool claim(const QString &employee, qsizetype dateIndex);
    // The employee items and dates left out: [{"_from", "date"}], in the order of the claims.
    const QJsonArray &leftOut() const { return m_leftOut; }

private:
    QList<qint64> m_dates;
    QList<std::pair<qint64, qint64>> m_windows;
    QSet<std::pair<QString, qsizetype>> m_taken; // employee and date index
    QJsonArray m_leftOut;
};
