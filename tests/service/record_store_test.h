#pragma once

#include <QObject>

// The record store the test program runs on (SQLite or PostgreSQL), used directly: conditions
// find exactly the records they match whatever the kinds of value stored in indexed members and
// others, documents come back as the text they were stored as, and a record over the size cap
// is refused without a trace. A transaction reads its own writes, however many, and forgets them
// all when it is not committed. Many records are read at once, as documents or as their texts, and a
// record is written as a text of its own.
class RecordStoreTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void findsWhatMatches_data();
    void findsWhatMatches();
    void answersGeneratedConditionsAsTheEvaluator_data();
    void answersGeneratedConditionsAsTheEvaluator();
    void keepsTheStoredText();
    void refusesOversizedRecord();
    void readsItsOwnWrites();
    // On SQLite, a connection that read the file before another one analyzed it plans its next
    // transaction's statements with those statistics (a filter of one endpoint's month then reads
    // that endpoint's indexes, not every record of the month).
    void connectionsTakeLaterStatistics();
    // The connection that analyzed the file plans with the statistics at once and goes on as it
    // was (no new session: its page cache and prepared statements stay).
    void analyzingConnectionStaysOpen();
    void readsManyAndWritesTexts();
    // Records removed by their places in the insertion order are gone from every read (by address,
    // by an indexed member, in order) of that company's collection alone; the others keep their order
    // and a later record comes after them. Uncommitted, nothing goes. The companies with records in
    // a collection are those that still have some.
    void removesOnlyTheNamedRecords();
};
