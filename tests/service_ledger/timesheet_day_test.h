#pragma once

#include "test_service.h"

#include <QObject>

// One timesheet entry a day for each employee: a write leaves out, and names, the employees whose
// day holds one already, whatever its shape (a record alone, edits and replacements), also when two
// writers send the same crew at the same moment, at a cost that follows the write.
class TimesheetDayTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { m_rows.stop(); }
    void secondTimesheetOfADayIsLeftOut_data();
    void secondTimesheetOfADayIsLeftOut();
    void everyWriteShapeKeepsOneTimesheetADay_data();
    void everyWriteShapeKeepsOneTimesheetADay();
    void malformedDaysAreRefused_data();
    void malformedDaysAreRefused();
    void writersAtTheSameMomentStoreEachOnce();
    void ruleCostsAboutWhatTheWriteCosts();
    void randomWritesKeepOneTimesheetADay_data();
    void randomWritesKeepOneTimesheetADay();

private:
    SharedTestService m_rows;
};
