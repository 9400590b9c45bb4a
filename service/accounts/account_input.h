#pragma once

#include <chrono>
#include <QJsonObject>
#include <QString>

class RequestContext;
class ServiceError;
class TallyStore;

// Checks of the members that the account actions receive.
namespace AccountInput {

// The member as a non-empty text (not trimmed); throws "bad_request" otherwise.
QString requiredText(const QJsonObject &data, const QString &member);
// A phone number in international form: "+" and 8 to 15 digits; throws "bad_request" otherwise.
QString phone(const QJsonObject &data, const QString &member);
// A trimmed e-mail address with a name, an "@" and a domain; throws "bad_request" otherwise.
QString email(const QJsonObject &data, const QString &member);

// Makes a code of digits digits for the recipient kept under collection and key, valid for
// lifetime, as the one the request's client address asked for (see OneTimeCode), and returns it.
QString issueCode(RequestContext &ctx, const QString &collection, const QString &key, int digits,
                  std::chrono::milliseconds lifetime);

// Checks typed against the codes kept under collection and key (see OneTimeCode) and stores them
// again; returns when a code is accepted (and so spent), else answers "wrong_code" (the attempt
// counted), "code_expired" or "code_locked".
void requireCode(RequestContext &ctx, const QString &collection, const QString &key, const QString &typed);

// The wrong codes the client at address has given lately, at any code.
int wrongCodesOf(TallyStore &tallies, const QString &address);

// Answers error after committing the request's transaction, so that what the handler stored
// (a counted code attempt) outlives the error reply.
[[noreturn]] void failKeeping(RequestContext &ctx, const ServiceError &error);

} // namespace AccountInput
