#pragma once

#include <QObject>

// Balances that would leave the range a sum can hold: the write is refused whole.
class BalanceRangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sumBeyondRangeStoresNothing_data();
    void sumBeyondRangeStoresNothing();
    // A kept balance may exceed the largest single amount; totals built on it count it whole.
    void contractorCountsLinkBalancesAboveOneAmount();
};
