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

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
