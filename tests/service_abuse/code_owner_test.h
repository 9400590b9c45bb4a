#pragma once

#include <QObject>

// An owner amid strangers at one-time codes: a pool of addresses that locks a recipient's codes
// keeps its owner out one window at most, the program the owner signed in with is let in at once,
// the operator lifts a lock and sets a password from the service's command line, and an asker held
// back is told sent only when the young code went the way it asked for.
class CodeOwnerTest : public QObject
{
    Q_OBJECT

private slots:
    void poolLocksARecipientOnce_data();
    void poolLocksARecipientOnce();
    void operatorLiftsALock_data();
    void operatorLiftsALock();
    void operatorResetsAPassword();
    void heldBackAskerIsToldSentOnlyForItsWay_data();
    void heldBackAskerIsToldSentOnlyForItsWay();
    void poolsComeBackEachWindowAtRandom();
};
