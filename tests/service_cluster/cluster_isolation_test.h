#pragma once

#include <QObject>

// What one company or a stalled database does to the others on instances that share a database:
// a company's lock held elsewhere stalls only that company's writes, a stalled database is
// answered quickly while push sockets stay served, the balance recomputations wait for the
// company's lock like every balance-changing write, and a ledger page is read beside a writer
// that holds it. Writes that race on both instances end as on
// one: one company per e-mail address, one folder per name, five attempts at a code, one save per
// revision of a record. A code is sent only once it is stored.
class ClusterIsolationTest : public QObject
{
    Q_OBJECT

private slots:
    void lockHeldElsewhereStallsOnlyItsCompany();
    void stalledDatabaseIsAnsweredAndPushesGoOn();
    void balanceRecomputationsTakeTheCompanyLock_data();
    void balanceRecomputationsTakeTheCompanyLock();
    void pageIsReadBesideAWriterHoldingTheLock();
    void oneEmailRegisteredOnBothMakesOneCompany();
    void oneFolderNameMadeOnceOnBoth();
    void codeAttemptsAreCountedAcrossInstances();
    void oneSaveOfARevisionWins_data();
    void oneSaveOfARevisionWins();
    void codesAreSentOnlyOnceStored_data();
    void codesAreSentOnlyOnceStored();
};
