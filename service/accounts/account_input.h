#pragma once

#include <chrono>
#include <QJsonObject>
#include <QString>

class RequestContext;
class ServiceError;

// Checks of the members that the account actions receive.
namespace AccountInput {

// The member as a non-empty text (not trimmed); throws "bad_request" otherwise.
QString requiredText(const QJsonObject &data, const QString &member);
// A phone number in international form: "+" and 8 to 15 digits; throws "bad_request" otherwise.
QString phone(const QJsonObject &data, const QString &member);
// A trimmed e-mail address with a name, an "@" and a domain; throws "bad_request" otherwise.
QString email(const QJsonObject &data, const QString &member);

// Makes a code of digits digits, valid for lifetime, as the newest of the recipient kept under
// collection and key (see OneTimeCode), sent by way of via ("sms", "email"), and returns it.
QString issueCode(RequestContext &ctx, const QString &collection, const QString &key, int digits,
                  std::chrono::milliseconds lifetime, const QString &via);

// Whether the newest code of that recipient, made with lifetime, went by way of via and has half of
// its lifetime left: sent lately, it is on its way there or there already.
bool youngCodePending(RequestContext &ctx, const QString &collection, const QString &key,
                      std::chrono::milliseconds lifetime, const QString &via);

// Checks typed against the codes kept under collection and key (see OneTimeCode); returns when the
// newest accepts it (and so is spent), else answers "wrong_code" (a wrong one is counted),
// "code_expired", or "code_locked" once the asker may try no more (see CodeGuesses). proven: the
// request carries the recipient's device proof.
void requireCode(RequestContext &ctx, const QString &collection, const QString &key, const QString &typed,
                 bool proven = false);

} // namespace AccountInput
