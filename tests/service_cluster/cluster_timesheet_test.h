#pragma once

#include <QObject>

// Two offices save the same crew's day through two instances at the same moment: each employee
// gets one timesheet entry that day, and the second writer is told whom it left out.
class ClusterTimesheetTest : public QObject
{
    Q_OBJECT

private slots:
    void sameDayFromTwoInstancesIsStoredOnce();
};
