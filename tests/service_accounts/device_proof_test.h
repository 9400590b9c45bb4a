#pragma once

#include <QObject>

// The proof of an earlier sign-in that a successful sign-in hands out: it stands for that account on
// that device only, for a while, and lets its owner past the ceiling that guessers from elsewhere
// put on the account.
class DeviceProofTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void proofLiftsTheAccountCeiling_data();
    void proofLiftsTheAccountCeiling();
    // A proof stands while the password, roles and session it was earned with stand.
    void proofEndsWithItsSession_data();
    void proofEndsWithItsSession();
};
