#pragma once

#include <QObject>

// Push sockets that send small messages without reading the answers: what waits for them is
// counted as the memory it takes, pings are answered by one pong at a time, and what they send is
// read at a pace that leaves the other companies their time.
class PushFloodTest : public QObject
{
    Q_OBJECT

private slots:
    void pingsWithoutReadingHoldOnePong();
    void smallRepliesCountWhatTheyHold();
    void otherCompaniesGoOnBesideAFlood_data();
    void otherCompaniesGoOnBesideAFlood();
    void randomSocketsKeepTheRules();
};
