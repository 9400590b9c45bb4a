#include "accounts/account_input.h"

#include "accounts/account_directory.h"
#include "accounts/code_guesses.h"
#include "accounts/one_time_code.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "utils/clock.h"

#include <QRegularExpression>

namespace AccountInput {

namespace {

constexpr qsizetype MaxLength = 320;

} // namespace

QString requiredText(const QJsonObject &data, const QString &member)
{
    const QJsonValue value = data.value(member);
    if (!value.isString() || value.toString().isEmpty() || value.toString().size() > MaxLength)
        throw ServiceError(ErrorCode::BadRequest,
                           QStringLiteral("\"%1\" must be a non-empty text").arg(member));
    return value.toString();
}

QString phone(const QJsonObject &data, const QString &member)
{
    static const QRegularExpression pattern(QStringLiteral("^\\+[0-9]{8,15}$"));
    const QString number = requiredText(data, member).trimmed();
    if (!pattern.match(number).hasMatch())
        throw ServiceError(ErrorCode::BadRequest,
                           QStringLiteral("\"%1\" must be a phone number such as +905321234567").arg(member));
    return number;
}

QString email(const QJsonObject &data, const QString &member)
{
    static const QRegularExpression pattern(QStringLiteral("^[^@\\s]+@[^@\\s]+\\.[^@\\s]+$"));
    const QString address = requiredText(data, member).trimmed();
    if (!pattern.match(address).hasMatch())
        throw ServiceError(ErrorCode::BadRequest,
                           QStringLiteral("\"%1\" must be an e-mail address").arg(member));
    return address;
}

QString issueCode(RequestContext &ctx, const QString &collection, const QString &key, int digits,
                  std::chrono::milliseconds lifetime, const QString &via)
{
    // The codes of one recipient are read and written back by one request at a time.
    DomainLock::takeNamed(ctx.transaction(), collection, key);
    const QString code = OneTimeCode::make(digits);
    const qint64 now = Clock::nowMs();
    QJsonObject entry = AccountDirectory::codeEntry(ctx.transaction(), collection, key);
    OneTimeCode::add(entry, code, now + lifetime.count(), now, via);
    AccountDirectory::putCodeEntry(ctx.transaction(), collection, key, entry);
    return code;
}

bool youngCodePending(RequestContext &ctx, const QString &collection, const QString &key,
                      std::chrono::milliseconds lifetime, const QString &via)
{
    const qint64 now = Clock::nowMs();
    const QJsonObject entry = AccountDirectory::codeEntry(ctx.transaction(), collection, key);
    return OneTimeCode::newestExpiry(entry, now, via) - now >= lifetime.count() / 2;
}

void requireCode(RequestContext &ctx, const QString &collection, const QString &key, const QString &typed,
                 bool proven)
{
    // The recipient's codes and wrong codes are read, counted and written back by one request at a
    // time, on every instance.
    DomainLock::takeNamed(ctx.transaction(), collection, key);
    const AccountLimits &limits = ctx.service().config().accounts;
    const CodeGuesses::Asker asker{ctx.peer().toString(), proven};
    const QString recipient = collection + u'/' + key;
    const qint64 now = Clock::nowMs();
    // Wrong codes are bounded per address and per recipient, not per code: any code that reached
    // the recipient may be the owner's to type, from wherever, whatever strangers typed before.
    CodeGuesses::admit(ctx.tallies(), ctx.transaction(), limits, recipient, asker, now);
    QJsonObject entry = AccountDirectory::codeEntry(ctx.transaction(), collection, key);
    switch (OneTimeCode::check(entry, typed, now)) {
    case OneTimeCode::Check::Accepted:
        AccountDirectory::putCodeEntry(ctx.transaction(), collection, key, entry);
        return;
    case OneTimeCode::Check::Replaced:
        // The code of an earlier message: a guess it is not, so it counts as none.
        throw ServiceError(ErrorCode::WrongCode,
                           QStringLiteral("a newer code has been sent; type the newest one"));
    case OneTimeCode::Check::Wrong:
        CodeGuesses::countWrong(ctx.tallies(), limits, recipient, asker, now);
        throw ServiceError(ErrorCode::WrongCode, QStringLiteral("the code is wrong"));
    case OneTimeCode::Check::Expired:
        break;
    }
    throw ServiceError(ErrorCode::CodeExpired,
                       QStringLiteral("the code is no longer valid; ask for a new one"));
}

} // namespace AccountInput
