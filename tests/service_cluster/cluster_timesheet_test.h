#pragma once

#include <QObject>

// Two offices save the same crew's day through two instances at the same moment: each employee
// gets one timesheet entry that day, and the second writer is told whom it left out; so do writes
// of every shape from the two.
class ClusterTimesheetTest : public QObject
{
    Q_OBJECT

private slots:
    void sameDayFromTwoInstancesIsStoredOnce();
    void randomWritesFromTwoInstances_data();
    void randomWritesFromTwoInstances();
};
