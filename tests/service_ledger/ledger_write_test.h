#pragma once

#include "test_service.h"

#include <QObject>

// Ledger writes and archives over HTTP and the push channel: bulk writes, validation, running
// balances, archiving and the replacing write.
class LedgerWriteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void bulkWriteStoresAndPushesAtOnce();
    void storedValuesAgreeWithBalances();
    void halfwayAmountsRoundAwayFromZero_data();
    void halfwayAmountsRoundAwayFromZero();
    void invalidWriteStoresNothing_data();
    void invalidWriteStoresNothing();
    void datesAtTheBoundsAreKept();
    void newEntryIsNeverStoredArchived_data();
    void newEntryIsNeverStoredArchived();
    void backDatedEntryCorrectsLaterBalances();
    void largeCrewWritesKeepBalances();
    void pushedEntriesPassThePolicy();
    void archiveReversesEverything();
    void archiveRefusesBadIds_data();
    void archiveRefusesBadIds();
    void archivingAnArchivedEntryChangesNothing();
    void filterPageTellsItsWriteCount();
    void replacesArchivesAndStoresAtomically();
    void staleEditIsRefused_data();
    void staleEditIsRefused();
    void balancesKeepRevisions();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
