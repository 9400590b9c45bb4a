#pragma once

#include "test_service.h"

#include <QObject>

// The answers the service keeps of writes sent with an id (header "Idempotency-Key"): a write sent
// again within the time they are kept is answered as the first one and stores nothing more; the
// housekeeping removes the ones kept longer, in every company, and nothing else.
class SentWritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    // Stops the service that the rows of the table below shared.
    void cleanupTestCase() { m_rows.stop(); }
    void oldAnswersGoAtHousekeeping();
    // A record as large as a record may be is stored with an id too, and its answer kept.
    void largeRecordIsStoredWithAnId_data();
    void largeRecordIsStoredWithAnId();
    // Many due at once go in batches, all of them, in every company, and a company's newer ones stay.
    void backlogGoesInBatches();
    // Random writes, ids sent again, clock moves and housekeeping rounds in two companies.
    void randomWritesAndRounds();

private:
    // The size a record may have on the service below.
    static constexpr qint64 RecordBytes = 128 * 1024;
    // The service the rows of a table share, each on a company of its own.
    SharedTestService m_rows{[](Config &config) { config.maxRecordBytes = RecordBytes; }};
};
