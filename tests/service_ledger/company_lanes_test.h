#pragma once

#include <QObject>

// A company's reads run beside its own writes: while its write waits for the company's lock (or,
// on SQLite, for the one writer), its lists, filters, next pages and named queries are answered
// from what was last committed; and while the service upgrades its ledger at start, its requests
// are answered between the upgrade's steps, none refused for time.
class CompanyLanesTest : public QObject
{
    Q_OBJECT

private slots:
    void readsAnswerBesideAWaitingWrite_data();
    void readsAnswerBesideAWaitingWrite();
    void requestsAreAnsweredDuringTheUpgrade();
};
