#pragma once

#include <QObject>

// Codes sent to a phone number (registration) or to an account (password reset) while strangers
// ask for them and guess at them from many addresses: the owner, who reads every code sent, gets
// in within a quarter of an hour, and each stranger address's guesses stay bounded.
class OwnerCodesTest : public QObject
{
    Q_OBJECT

private slots:
    void ownerGetsInWithinAQuarterHour_data();
    void ownerGetsInWithinAQuarterHour();
    void randomTrafficKeepsTheRules();
};
