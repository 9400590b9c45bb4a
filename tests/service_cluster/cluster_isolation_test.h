#pragma once

#include <QObject>

// What one company or a stalled database does to the others on instances that share a database:
// a company's lock held elsewhere stalls only that company's writes, a stalled database is
// answered quickly while push sockets stay served, and the balance recomputations wait for the
// company's lock like every balance-changing write.
class ClusterIsolationTest : public QObject
{
    Q_OBJECT

private slots:
    void lockHeldElsewhereStallsOnlyItsCompany();
    void stalledDatabaseIsAnsweredAndPushesGoOn();
    void balanceRecomputationsTakeTheCompanyLock_data();
    void balanceRecomputationsTakeTheCompanyLock();
};
