#pragma once

#include "test_service.h"

#include <QObject>

// "record.new": creation, replacement, the members the service owns, and writer hooks.
class RecordTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Stops the service that the rows of the tables below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void createStampsRecord();
    void creationStampsAreTheServices_data();
    void creationStampsAreTheServices();
    void createGivesZeroBalances_data();
    void createGivesZeroBalances();
    void replaceKeepsOwnedMembers();
    void staleRevisionIsRefused_data();
    void staleRevisionIsRefused();
    // A new record (no "_rev") whose "_id" is taken is refused, and the stored one stays.
    void takenIdIsRefused_data();
    void takenIdIsRefused();
    void unknownIdIsCreatedWithIt();
    // A text holding half of a UTF-16 surrogate pair is refused, naming its member, on either store;
    // U+0000 and whole pairs are stored and read back as sent.
    void textOfEitherStore_data();
    void textOfEitherStore();
    void archivedIsStoredAsSent();
    void collectionWriterTakesOver();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
