#pragma once

#include <QObject>

// The start's upgrade of ledgers that the release before the balance records left, with two
// instances starting on the same database.
class ClusterUpgradeTest : public QObject
{
    Q_OBJECT

private slots:
    // Both instances start at once on companies to upgrade: each company is built by one of them
    // only (the other leaves it, or waits for it), and every endpoint has its records.
    void eachCompanyBuiltOnce();
    // A company whose upgrade another instance holds is served meanwhile: the instance that waits
    // for it writes and reads the company's records as usual, and ends once the other marks it done.
    void companyServedWhileAnotherInstanceUpgradesIt();
    // An instance killed while it upgrades a company (a piece of an account's months written): an
    // instance started after it takes the claim over once the claim has stood still for its lapse,
    // and builds the company whole, with the balances right.
    void takenOverFromAnInstanceThatDied();
    // An instance whose claim another took over once it had built the company's first endpoints,
    // and which claims the company again once that claim is cleared: its last line counts the
    // endpoints and the entries it built since, not those of the claim it lost.
    void lastLineCountsTheClaimItBuiltUnder();
    // The database server restarted (down for 3 s) while both instances upgrade: every request
    // meanwhile is answered "busy", and once the database answers again both go on and end within a
    // minute, with the format stored and the balances right.
    void upgradeOutlivesADatabaseRestart();
};
