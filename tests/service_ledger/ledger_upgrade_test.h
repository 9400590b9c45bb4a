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
    // A ledger as the release whose balance records carried no stamp left it (two accounts with
    // entries in each of 360 months): a write on both accounts arrives once the upgrade has written
    // its first piece of months (a new entry, one back-dated into those months, or an archive of one
    // there). Afterwards both accounts are built and every running balance equals a recomputation.
    void writeDuringAPieceOfUnstampedRecords_data();
    void writeDuringAPieceOfUnstampedRecords();
    // The account that such a write left wrong under the next release (its first piece of months
    // under the upgrade's stamp, the write's month holding its entry alone, its total under an
    // empty stamp, the format stored): the next start builds it anew, and every balance is right.
    void accountLeftWrongIsBuiltAgain();
    // A ledger of the release before the balance records (two accounts with 20,000 entries over 360
    // months), stored since the database last made its statistics: the first page of the company's
    // ledger after the upgrade, or after a write built the accounts from sums, answers in about the
    // time the same page takes once the statistics are made anew, with the balances right.
    void firstPageAfterItAnswersAtOnce_data();
    void firstPageAfterItAnswersAtOnce();
};
