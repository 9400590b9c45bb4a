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
    void unknownIdIsCreatedWithIt();
    void archivedIsStoredAsSent();
    void collectionWriterTakesOver();

private:
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows;
};
