#pragma once

#include <QObject>

// Running balances under random sequences of writes: whatever is added, back-dated, edited or
// archived, every answer agrees with a recomputation from scratch.
class BalancePropertyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // New, back-dated, edited and archived entries over several endpoints and currencies, and
    // bulk writes of many dates; after each step every live entry as listed and as pushed, and
    // every kept balance, equal a recomputation from scratch.
    void randomStepsAgreeWithRecomputation_data();
    void randomStepsAgreeWithRecomputation();
    // Entries written before balances were kept per day answer the balances stored in them, and
    // the first write that touches their endpoints counts them all.
    void earlierLedgerCountsFromItsFirstWrite();
    // A month whose entries an earlier service kept in day records goes on counting them there.
    void monthKeptInDaysStillCounts();
    // A ledger as the release before the balance records left it (balances stored in the entries,
    // no records, no stored format) is upgraded when the service starts: every endpoint has its
    // records before any write, every balance is right, and writes go on from there.
    void earlierReleaseUpgradedAtStart();
    // A day with more entries than one record holds (here records of 16 KB: about 200) keeps them
    // in parts, each within the limit, and takes more entries before, among and after them.
    void crowdedDayTakesMoreEntries();
    // The pages of a list keep the balance records they read for the reads after them: a list read
    // again at the same write count answers the same, and one read after a back-dated, an archived
    // or an edited entry answers the balances as of that write.
    void keptRecordsServeOnlyTheirWriteCount();
};
