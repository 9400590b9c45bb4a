#pragma once

#include <QObject>

// Push sockets that send small messages without reading the answers: what waits for them is
// counted as the memory it takes, and pings are answered by one pong at a time.
class PushFloodTest : public QObject
{
    Q_OBJECT

private slots:
    void pingsWithoutReadingHoldOnePong();
    void smallRepliesCountWhatTheyHold();
};
