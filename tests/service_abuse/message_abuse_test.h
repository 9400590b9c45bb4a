#pragma once

#include <QObject>

// Messages sent in the service's name: their words and codes are the service's own, whatever a
// caller asks for, and one phone number cannot be flooded from many addresses, nor kept from its
// owner.
class MessageAbuseTest : public QObject
{
    Q_OBJECT

private slots:
    void callersTextsAreRefused_data();
    void callersTextsAreRefused();
    void registrationCodeIsTheServices();
    void registrationMessagesPerPhoneFromAnyAddress();
    void oneAddressAsksForManyNumbersAtOnce();
    void poolOfAddressesCannotKeepTheOwnerOut_data();
    void poolOfAddressesCannotKeepTheOwnerOut();
    void codesKeepTheirRulesAtRandom();
};
