#pragma once

#include <QObject>

// The push channel's WebSocket layer against clients that break the protocol, and the parts of
// it well-behaved clients rarely use (fragments, pings).
class PushProtocolTest : public QObject
{
    Q_OBJECT

private slots:
    void handshakes_data();
    void handshakes();
    void brokenFramesClose_data();
    void brokenFramesClose();
    void fragmentsAndPings();
    void closeToPeerThatTakesNothingEnds();
};
