#pragma once

#include <QString>
#include <QStringList>

// The one SMS that "send_unsecure_sms" relays without a token: the registration text (key "L435")
// of one of the program's language tables followed by exactly four digits, the code the user
// types back.
namespace RegistrationMessage {

// The registration texts of the language tables in folder, or of the tables built into the service
// when folder is empty. The built-in Turkish text is always among them. A table that cannot be
// read or holds no registration text adds nothing and is logged.
QStringList loadTexts(const QString &folder);

// The code of message, or an empty text when message is not one of texts followed by four digits.
QString codeOf(const QString &message, const QStringList &texts);

} // namespace RegistrationMessage
