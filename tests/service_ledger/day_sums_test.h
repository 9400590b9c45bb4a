#pragma once

#include "test_service.h"

#include <QObject>

// The sums per day that the balance records of an endpoint are built from, on either store.
class DaySumsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanupTestCase() { m_rows.stop(); }
    // An entry is left out of them by its own "archived" member only: one that holds the character
    // U+0000 (which the PostgreSQL store keeps as text only) counts alike on both stores, whatever
    // its nested members say.
    void ownArchivedMemberOnly_data();
    void ownArchivedMemberOnly();
    // The start's upgrade of an earlier release's ledger builds a company's endpoints whose entries
    // hold U+0000 and halves of surrogate pairs (kept from before the service refused them), and
    // another company's, and then stores the format.
    void upgradeBuildsOddTexts();
    // A start whose upgrade of a company fails (here a record larger than the store takes) leaves
    // the format as it was, and the next start builds the company.
    void failedUpgradeIsTriedAgain();
    // A day's entries of one endpoint as the store reads them (on the endpoint's index) are those
    // its condition selects among the company's, whatever the entries hold: random entries (dates
    // at the edges of days, far, fractional or texts; archived or not in any form; names holding
    // U+0000) stored and archived at random, the two reads compared after every step.
    void dayEntriesAsTheirCondition();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
