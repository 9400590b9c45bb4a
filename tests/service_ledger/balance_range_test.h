#pragma once

#include <QObject>

// Balances that would leave the range a sum can hold: the write is refused whole.
class BalanceRangeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sumBeyondRangeStoresNothing_data();
    void sumBeyondRangeStoresNothing();
    // A block dated before entries already kept must not push their balances past the range.
    void backDatedBlockCannotPushLaterSumsOver();
    // Within a month, and within a day, a balance moves at most a bounded amount.
    void swingWithinAMonthOrDayIsBounded();
    // A kept balance may exceed the largest single amount; totals built on it count it whole.
    void contractorCountsLinkBalancesAboveOneAmount();
};
