#pragma once

#include <QJsonValue>
#include <QString>

// The two ways every request reports a failure to the user.
namespace RequestReport {

inline const QString kOopsTitle = QStringLiteral("Oops!");

// The error member of a reply as text, whatever its JSON type.
QString errorText(const QJsonValue &error);
// The error code: the part of the error text before the first "|" (the whole text without one).
QString errorCode(const QJsonValue &error);

// The text of a service's refusal in the user's language: the language table's text for its error
// code, or, where the table has none (the Turkish table not loaded), the built-in Turkish one; the
// whole error text only for a code that no table knows.
QString refusalText(const QJsonValue &error);
// The error-reply toast: titled "Hata", the refusal's text, and the code under it.
void showErrorReply(const QJsonValue &error);

// The text of a failure that has no more specific description: "Bilinmeyen bir hata oluştu".
QString unknownFailureText();
// The toast of a request that got no usable reply: titled "Oops!", with the failure's text.
void showFailure(const QString &text);
// The text of a request that could not reach the service at all (nothing answered, the address
// could not be reached, the connection timed out): "Sunucuya ulaşılamıyor; bağlantı gelince tekrar
// deneyin".
QString unreachableText();
// The toast of such a request: titled "Çevrimdışı", with that text; it goes once the service answers
// again (the push channel asks it meanwhile).
void showUnreachable();
// The toast of a write whose answer was lost after it went out: titled "Çevrimdışı", it says that the
// program could not learn whether the write was stored. It goes like the one above; the lists show
// the records as the service has them once it answers, and the same write sent again is not stored
// twice.
void showUnsureWrite();

// The toast for a failure inside a request itself (an unexpected reply shape, a record that cannot be
// read, a failing callback).
void showUnknownError(const QString &title = kOopsTitle);

} // namespace RequestReport
