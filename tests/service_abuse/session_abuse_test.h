#pragma once

#include <QObject>

// Sessions that must end, and sign-in limits that must not be turned against the owner.
class SessionAbuseTest : public QObject
{
    Q_OBJECT

private slots:
    void oldTokenEnds_data();
    void oldTokenEnds();
    void failuresFromOneAddressLeaveTheOwnerIn();
    void bothSignInActionsShareTheCounts();
    void guessersElsewhereLeaveTheOwnerIn();
    void strangersResetsLeaveTheOwnersAlone();
    void manyAddressesMeetTheAccountsCeilings();
    void signedInRequestsAreRateLimited();
};
