#pragma once

#include <QObject>

// What the ledger's read cache keeps, counted in bytes of the heap.
class ReadCacheTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Companies with long histories read in turn: each keeps what its month's balances took (its
    // endpoints' month totals among them), and the cache no more than its bound. Then one company
    // reads more endpoints than its share of the bound holds, one after another: the company read
    // before it keeps its state.
    void keepsWithinItsBytes();
};
