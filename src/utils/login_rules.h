#pragma once

#include <QString>

// The field checks of the sign-in screens. Each returns the message to show, or an empty text when
// the value is acceptable.
namespace LoginRules {

// Whether the text starts with a name, an at sign, a host and a dot followed by at least one more
// character ("^[^@]+@[^@]+\.[^@]+").
bool isSignInEmail(const QString &text);
// Whether the text holds a name, an at sign, a host, a dot and a suffix, none of them with blanks
// ("\S+@\S+\.\S+" anywhere in the text).
bool isRegistrationEmail(const QString &text);

// The sign-in password, measured as typed.
QString signInPassword(const QString &text);
// "Bu alan boş bırakılamaz" when the text is empty.
QString required(const QString &text);

} // namespace LoginRules
