#pragma once

#include <QObject>

// The answers the service keeps of writes sent with an id (header "Idempotency-Key"): a write sent
// again within the time they are kept is answered as the first one and stores nothing more; the
// housekeeping removes the ones kept longer, in every company, and nothing else.
class SentWritesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup();
    void oldAnswersGoAtHousekeeping();
    // A record as large as a record may be is stored with an id too, and its answer kept.
    void largeRecordIsStoredWithAnId_data();
    void largeRecordIsStoredWithAnId();
    // Many due at once go in batches, all of them, in every company, and a company's newer ones stay.
    void backlogGoesInBatches();
    // Random writes, ids sent again, clock moves and housekeeping rounds in two companies.
    void randomWritesAndRounds();
};
