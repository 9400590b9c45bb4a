#pragma once

#include "crew_writes.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QStringList>

class TestService;

// Random ledger writes of every shape a writer may send, from several writers at once (each its own
// user, on the same instance or on others of one database), checked after every step against the
// one-timesheet-a-day rule: nobody holds more live timesheet entries on a local day (Berlin, so
// that days last 23, 24 and 25 hours) than max(1, what he held before the step), and every item
// and date of an answered write is either stored or named under "left_out".
//
// The writes draw: one to four dates (repeated ones too), with or without "days" (the dates'
// local days; a write without them uses days of its own at local midnight, where a date is its own
// day), with or without "_employees" (one to three items, repeated employees too), a timesheet or
// a payment, "replaces" of one or two entries (an edit with its "_rev", stale or archived ones
// too), and "ledger.archive". Before the first step each employee holds two timesheet entries on a
// day, stored straight (as before the rule).
class TimesheetDayWalk
{
public:
    // The company of domain on service (its records seeded straight into its store), written
    // through writers; needs "accounts/claims" and "accounts/main" among the company's records.
    TimesheetDayWalk(quint32 seed, TestService &service, const QString &domain, QList<RunRequest> writers);

    // Runs the steps; an empty text when the rule held after each, else what broke and the steps
    // before it.
    QString run(int steps);

private:
    struct Write
    {
        QString action;
        QJsonObject data;
        QList<std::pair<QString, qint64>> asked; // employee and date of each record asked for
        QString mark;                            // the description of its records
    };

    QJsonObject drawTimesheetWrite(int step, int writer);
    QJsonArray live() const;
    QString check(const QList<Write> &writes, const QList<QJsonObject> &answers, const QJsonArray &before,
                  const QJsonArray &after) const;
    // Live timesheet entries per employee and local day.
    static QHash<QString, int> perDay(const QJsonArray &entries);

    QRandomGenerator m_random;
    QList<RunRequest> m_writers;
    QStringList m_employees;
    QJsonArray m_live; // as read after the last step
    QStringList m_archived;
    QStringList m_log;
    // What the steps came to, told at the end: records stored, items left out, writes refused.
    int m_stored = 0, m_leftOut = 0, m_refused = 0;
};
