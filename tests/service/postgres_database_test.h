#pragma once

#include <QObject>

// The PostgreSQL connection layer: the --database address (a password in it is refused: it would
// show in process lists) and the versioned creation of a component's tables, which runs each step
// once however often the service starts, and refuses a database of a newer version. A service
// whose database goes away answers "internal" meanwhile and carries on once it is back. Writes
// sent without waiting for them fail their transaction when they fail.
class PostgresDatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data();
    void addresses();
    void migratesEachStepOnce();
    void carriesOnAfterOutage();
    // A statement of writes that fails while the transaction goes on making more fails the
    // transaction, which stores none of them.
    void writeFailingUnseenFailsItsTransaction();
    // The record indexes looked up by a text end with the insertion order, in a new database and in
    // one made before they did, which keeps its records.
    void indexesByTextEndWithInsertionOrder();
};
