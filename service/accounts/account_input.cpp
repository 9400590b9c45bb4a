#include "accounts/account_input.h"

#include "accounts/account_directory.h"
#include "accounts/one_time_code.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "tally_store.h"
#include "utils/clock.h"

#include <QRegularExpression>

namespace AccountInput {

namespace {

constexpr qsizetype MaxLength = 320;
// The wrong codes of each client address across codes, over AccountLimits::messageWindow.
const QString WrongCodes = QStringLiteral("wrong-codes");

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
                  std::chrono::milliseconds lifetime)
{
    // The codes of one recipient are read and written back by one request at a time.
    DomainLock::takeNamed(ctx.transaction(), collection, key);
    const QString code = OneTimeCode::make(digits);
    const qint64 now = Clock::nowMs();
    QJsonObject entry = AccountDirectory::codeEntry(ctx.transaction(), collection, key);
    OneTimeCode::add(entry, ctx.peer().toString(), code, now + lifetime.count(), now);
    AccountDirectory::putCodeEntry(ctx.transaction(), collection, key, entry);
    return code;
}

void requireCode(RequestContext &ctx, const QString &collection, const QString &key, const QString &typed)
{
    // Its attempts are read, counted and written back by one request at a time, on every instance.
    DomainLock::takeNamed(ctx.transaction(), collection, key);
    const AccountLimits &limits = ctx.service().config().accounts;
    const QString address = ctx.peer().toString();
    // Each address has its own attempts at each code. Across codes (a new one for each message,
    // perhaps asked for from elsewhere) an address's wrong codes are bounded as well: as many as
    // the codes it may ask for itself would give it.
    const int mostWrongCodes = limits.codeAttempts * limits.resetMessagesPerAccount;
    if (wrongCodesOf(ctx.tallies(), address) >= mostWrongCodes)
        throw ServiceError(ErrorCode::TooManyAttempts,
                           QStringLiteral("too many wrong codes; try again later"));
    const QJsonObject stored = AccountDirectory::codeEntry(ctx.transaction(), collection, key);
    QJsonObject entry = stored;
    const auto result =
        OneTimeCode::check(entry, typed, address, Clock::nowMs(), limits.codeAttempts, limits.codeGuesses);
    if (!stored.isEmpty())
        AccountDirectory::putCodeEntry(ctx.transaction(), collection, key, entry);
    switch (result) {
    case OneTimeCode::Check::Accepted:
        return;
    case OneTimeCode::Check::Wrong:
        ctx.tallies().count(WrongCodes, address, Clock::nowMs(), limits.messageWindow);
        failKeeping(ctx, ServiceError(ErrorCode::WrongCode, QStringLiteral("the code is wrong")));
    case OneTimeCode::Check::Expired:
        throw ServiceError(ErrorCode::CodeExpired,
                           QStringLiteral("the code is no longer valid; ask for a new one"));
    case OneTimeCode::Check::Exhausted:
        throw ServiceError(ErrorCode::CodeLocked, QStringLiteral("too many wrong codes; ask for a new one"));
    }
}

int wrongCodesOf(TallyStore &tallies, const QString &address)
{
    return tallies.read(WrongCodes, address, Clock::nowMs()).count;
}

void failKeeping(RequestContext &ctx, const ServiceError &error)
{
    ctx.transaction().commit();
    throw error;
}

} // namespace AccountInput
