#pragma once

#include <QString>

// The one SMS that "send_unsecure_sms" relays without a token: the registration text of one of
// the program's languages followed by exactly four digits, the code the user types back.
namespace RegistrationMessage {

// The code of message, or an empty text when message is not a registration message.
QString codeOf(const QString &message);

} // namespace RegistrationMessage
