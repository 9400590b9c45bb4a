#pragma once

#include <QObject>

// The PostgreSQL connection layer: the --database address (a password in it is refused: it would
// show in process lists) and the versioned creation of a component's tables, which runs each step
// once however often the service starts, and refuses a database of a newer version.
class PostgresDatabaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void addresses_data();
    void addresses();
    void migratesEachStepOnce();
};
