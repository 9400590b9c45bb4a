#pragma once

#include "test_service.h"

#include <QObject>

// One timesheet entry a day for each employee: a write leaves out, and names, the employees whose
// day holds one already, also when two writers send the same crew at the same moment.
class TimesheetDayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { m_rows.stop(); }
    void secondTimesheetOfADayIsLeftOut_data();
    void secondTimesheetOfADayIsLeftOut();
    void malformedDaysAreRefused_data();
    void malformedDaysAreRefused();
    void writersAtTheSameMomentStoreEachOnce();

private:
    SharedTestService m_rows;
};
