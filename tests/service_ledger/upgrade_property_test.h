#pragma once

#include <QObject>

// The start's upgrade under random writes, restarts and data: whatever an earlier release stored
// and whatever is written while it runs, every answered balance agrees with a recomputation.
class UpgradePropertyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each run: a company's ledger in a format an earlier release stored (balances in the entries
    // and no records; or records without a stamp, over which the next release's upgrade may have
    // left an account wrong), with endpoints of more months than a piece and of fewer. The service
    // starts on it and, at random moments of the upgrade, gets new, back-dated, far-future,
    // archived and replaced entries, and restarts. After every step, and once the upgrade has
    // ended, every running balance of every entry and every account's balance equal a
    // recomputation from the entries, and every endpoint is built at the end.
    // CORVANA_UPGRADE_RUNS: how many runs (a few by default); CORVANA_UPGRADE_SEED: the seed of the
    // first run (each run's seed is printed; one run of a printed seed replays it).
    void randomWritesDuringUpgrades();
};
