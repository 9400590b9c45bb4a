#pragma once

#include <QObject>

// Ledger writes of one company through two instances at once: balances stay exact and no
// acknowledged write is lost, also when an instance is killed in the middle; and writes get their
// turn while other instances read the ledger without pause.
class ClusterLedgerTest : public QObject
{
    Q_OBJECT

private slots:
    void concurrentWritesKeepBalances_data();
    void concurrentWritesKeepBalances();
    void writesGoOnBesideContinuousReaders();
};
