#include "accounts/sign_in_actions.h"

#include "accounts/account_directory.h"
#include "accounts/account_input.h"
#include "accounts/password_hasher.h"
#include "accounts/password_work.h"
#include "accounts/role_keys.h"
#include "accounts/token_service.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/record_store.h"
#include "store/store_scan.h"

#include <QJsonArray>

namespace {

const QString LoginPrefix = QStringLiteral("login/");

[[noreturn]] void wrongCredentials()
{
    throw ServiceError(ErrorCode::WrongCredentials, QStringLiteral("wrong e-mail address or password"));
}

// An archived login, or one whose employee has been made passive, cannot sign in.
void checkActive(StoreTransaction &tx, const QString &domain, const QJsonObject &login)
{
    if (login.value("archived").toBool())
        throw ServiceError(ErrorCode::UserPassive, QStringLiteral("this user has been made passive"));
    const std::optional<RecordAddress> address =
        StoreScan::address(domain, login.value("user_id").toString());
    if (!address || address->collection != u"employees")
        return;
    const std::optional<QJsonObject> employee = tx.get(*address);
    if (employee && employee->value("archived").toBool())
        throw ServiceError(ErrorCode::UserPassive, QStringLiteral("this user has been made passive"));
}

// What a sign-in typed, whether or not its user exists: the account it names for the limits
// (within the sign-in action's kind), the lane its check takes turns in, and the name a device's
// proof is issued for.
struct Typed
{
    QString account;
    QString lane;
    QString proofName;
};

// Checks the password of login (absent: an unknown user) under the sign-in limits of account
// and answers the token and roles of the signed-in user, and a new proof of this device. The check
// takes its turn on the password workers in lane (which follows from what was typed alone), ahead of
// strangers' when the request carries a device's proof of this login's session.
QJsonObject signIn(AccountServices &services, RequestContext &ctx, const Typed &typed, const QString &domain,
                   const std::optional<QJsonObject> &login, const QJsonObject &data)
{
    const QString password = AccountInput::requiredText(data, QStringLiteral("password"));
    const QString address = ctx.peer().toString();
    const TokenService &tokens = ctx.service().tokens();
    const QString key = login ? login->value("_key").toString() : QString();
    // A proof stands for the login it was earned by in the session it was earned in.
    const TokenService::ProofHolder holder{
        typed.proofName, key, login ? AccountDirectory::session(ctx.transaction(), domain, key) : 0};
    const bool proven = tokens.provesDevice(data.value("device").toString().toLatin1(), holder,
                                            services.limits().deviceProofLifetime);
    // One login counts as one account, whichever sign-in action names it.
    const QString account =
        login ? domain + u'/' + login->value("_key").toString() : QStringLiteral("unknown:") + typed.account;
    if (!services.signIns().admits(ctx.tallies(), account, address, proven))
        throw ServiceError(ErrorCode::TooManyAttempts,
                           QStringLiteral("too many failed sign-ins; try again later"));
    const QByteArray hash =
        login ? AccountDirectory::passwordHash(ctx.transaction(), domain, key) : QByteArray();
    // A returning device's checks go first, a guesser's wait behind the others', and the lanes take
    // turns (see PasswordTurns).
    if (PasswordWork *work = PasswordWork::current()) {
        work->setRecentFailures(services.signIns().failuresFrom(ctx.tallies(), address));
        work->setProven(proven);
        work->setLane(typed.lane);
    }
    if (!PasswordHasher::verify(hash, password)) {
        services.signIns().failed(ctx.tallies(), account, address);
        wrongCredentials();
    }
    services.signIns().succeeded(ctx.tallies(), account, address);
    checkActive(ctx.transaction(), domain, *login);
    const QByteArray token = tokens.issue({domain, LoginPrefix + key, holder.session});
    return {{"token", QString::fromLatin1(token)},
            {"roles", QJsonArray::fromStringList(RoleKeys::effective(*login))},
            {"device", QString::fromLatin1(tokens.issueDeviceProof(holder))}};
}

QJsonValue managerLogin(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const QString email = AccountInput::requiredText(data, QStringLiteral("user"));
    AccountInput::requiredText(data, QStringLiteral("password"));
    StoreTransaction &tx = ctx.transaction();
    const std::optional<AccountDirectory::Manager> manager = AccountDirectory::managerByEmail(tx, email);
    const std::optional<QJsonObject> login =
        manager ? tx.get({manager->domain, QStringLiteral("login"), manager->loginKey}) : std::nullopt;
    const QString domain = manager ? manager->domain : QString();
    // Each manager is a company of their own.
    const QString account = QStringLiteral("manager:") + AccountDirectory::normalizedEmail(email);
    QJsonObject reply = signIn(services, ctx, {account, account, account}, domain, login, data);
    reply.insert("domain", domain);
    return reply;
}

QJsonValue subUserLogin(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const QString typed = AccountInput::requiredText(data, QStringLiteral("domain")).trimmed();
    const QString email = AccountInput::requiredText(data, QStringLiteral("user"));
    AccountInput::requiredText(data, QStringLiteral("password"));
    StoreTransaction &tx = ctx.transaction();
    // Company IDs are handed out in capitals; people may type them in small letters.
    const QString domain = AccountDirectory::companyExists(tx, typed.toUpper()) ? typed.toUpper() : typed;
    const std::optional<QJsonObject> login = AccountDirectory::loginByUser(tx, domain, email);
    const QString user = AccountDirectory::normalizedEmail(email);
    // A company's sub-users share its lane, so that they take turns with other companies.
    const QString lane = QStringLiteral("company/") + typed.toUpper();
    return signIn(services, ctx, {domain + u'/' + user, lane, lane + u'/' + user}, domain, login, data);
}

} // namespace

void registerSignInActions(ActionRegistry &registry, const AccountServices::Slot &services)
{
    // A sign-in writes no record: its counts of failures live beside the store.
    registry.addAction(QStringLiteral("domain.login"), AccountServices::bind(services, &managerLogin),
                       Access::Public, ReplyShape::Plain, Effect::Reads);
    registry.addAction(QStringLiteral("domain.subuser.login"), AccountServices::bind(services, &subUserLogin),
                       Access::Public, ReplyShape::Plain, Effect::Reads);
}
