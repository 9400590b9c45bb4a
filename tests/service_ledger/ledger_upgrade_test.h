#pragma once

#include <QObject>

// The start's upgrade of a ledger that the release before the balance records left, measured from
// the service's own log of its steps.
class LedgerUpgradeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Endpoints with a few entries millennia apart, one with an entry in each of thousands of months
    // spread over ±10^15 ms, and a dense one summed after them: every step of the upgrade stays
    // short, another company's writes meanwhile are all answered in their usual time, and the
    // balances are right afterwards.
    void stepsStayShortOverFarDates();
    // Two companies alike, whose claims account is built in pieces of months: one is written to from
    // its first piece on, as fast as it is answered, until its upgrade ends. It ends in about the
    // steps of the quiet one's, with its format stored and the balances right.
    void writesDuringItLeaveItsSteps_data();
    void writesDuringItLeaveItsSteps();
};
