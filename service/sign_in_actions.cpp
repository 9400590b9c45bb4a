/*
 * Registers two public sign-in actions: one for a company manager by e-mail, and one for a
 * sub-user by company ID and e-mail. Both look up the login and then share signIn(). signIn()
 * checks the limits and the password, refuses passive employees, and issues a token for the
 * login's current session along with the roles to show. A typed name with no login is limited
 * under an account name of its own.
 */
#include "sign_in_actions.h"

#include "account_directory.h"
#include "account_input.h"
#include "action_registry.h"
#include "password_hasher.h"
#include "record_store.h"
#include "request_context.h"
#include "service.h"
#include "service_error.h"
#include "store_scan.h"
#include "token_service.h"

#include <QJsonArray>

namespace {

// Put before the login key to form the user id carried in each issued token.
const QString LoginPrefix = QStringLiteral("login/");

// The side-bar keys that the grantable menu keys imply; every sub-user sees home and settings.
const QList<std::pair<QString, QString>> &impliedKeys()
{
    static const QList<std::pair<QString, QString>> keys{
        {QStringLiteral("menu_write_tallet"), QStringLiteral("write_tallet")},
        {QStringLiteral("menu_access_personnel"), QStringLiteral("see_personnel")},
        {QStringLiteral("menu_access_projects"), QStringLiteral("see_projects")},
        {QStringLiteral("menu_access_contractors"), QStringLiteral("see_contractors")},
        {QStringLiteral("menu_access_agenda"), QStringLiteral("see_agenda")},
        {QStringLiteral("menu_access_documents"), QStringLiteral("see_documents")},
        {QStringLiteral("menu_access_accounting"), QStringLiteral("see_accounting")},
    };
    return keys;
}

// Collects the login's string roles without duplicates. A manager gets them as stored. Anyone else
// also gets the side-bar key of each menu role held, plus see_home and see_settings. For example,
// [menu_access_agenda, menu_access_agenda] becomes [menu_access_agenda, see_agenda, see_home,
// see_settings].
QJsonArray rolesOf(const QJsonObject &login)
{
    QStringList roles;
    for (const QJsonValue &role : login.value("roles").toArray()) {
        if (role.isString() && !roles.contains(role.toString()))
            roles << role.toString();
    }
    if (roles.contains(u"manager"))
        return QJsonArray::fromStringList(roles);
    for (const auto &[menuKey, sideBarKey] : impliedKeys()) {
        if (roles.contains(menuKey) && !roles.contains(sideBarKey))
            roles << sideBarKey;
    }
    for (const QString &key : {QStringLiteral("see_home"), QStringLiteral("see_settings")}) {
        if (!roles.contains(key))
            roles << key;
    }
    return QJsonArray::fromStringList(roles);
}

// Raised where the password check fails; the same code and message cover every such failure.
[[noreturn]] void wrongCredentials()
{
    throw ServiceError(ErrorCode::WrongCredentials, QStringLiteral("wrong e-mail address or password"));
}

// A login whose employee has been made passive cannot sign in.
void checkActive(StoreTransaction &tx, const QString &domain, const QJsonObject &login)
{
    // Only a user_id that StoreScan resolves to an employees record is checked; any other login,
    // or a missing employee record, passes.
    const std::optional<RecordAddress> address =
        StoreScan::address(domain, login.value("user_id").toString());
    if (!address || address->collection != u"employees")
        return;
    const std::optional<QJsonObject> employee = tx.get(*address);
    if (employee && employee->value("archived").toBool())
        throw ServiceError(ErrorCode::UserPassive, QStringLiteral("this user has been made passive"));
}

// Checks the password of login (absent: an unknown user) under the sign-in limits of account
// and answers the token and roles of the signed-in user.
QJsonObject signIn(AccountServices &services, RequestContext &ctx, const QString &typedAccount,
                   const QString &domain, const std::optional<QJsonObject> &login, const QString &password)
{
    const QString address = ctx.peer().toString();
    // One login counts as one account, whichever sign-in action names it.
    const QString account =
        login ? domain + u'/' + login->value("_key").toString() : QStringLiteral("unknown:") + typedAccount;
    // A found login counts as domain/login key, for example ACME/k1, for both actions; without one
    // it counts as unknown: plus the typed name. The limit is checked before the password, so a
    // held-back attempt is refused without being verified.
    if (!services.signIns().admits(account, address))
        throw ServiceError(ErrorCode::TooManyAttempts,
                           QStringLiteral("too many failed sign-ins; try again later"));
    const QString key = login ? login->value("_key").toString() : QString();
    // Without a login the hash is empty and is still passed to verify.
    const QByteArray hash =
        login ? AccountDirectory::passwordHash(ctx.transaction(), domain, key) : QByteArray();
    if (!PasswordHasher::verify(hash, password)) {
        services.signIns().failed(account, address);
        wrongCredentials();
    }
    // Success is recorded before the passive check, so a passive user's right password still
    // clears its pair tally.
    services.signIns().succeeded(account, address);
    checkActive(ctx.transaction(), domain, *login);
    // The token carries the login's current session read from the directory.
    const qint64 session = AccountDirectory::session(ctx.transaction(), domain, key);
    const QByteArray token = ctx.service().tokens().issue({domain, LoginPrefix + key, session});
    return {{"token", QString::fromLatin1(token)}, {"roles", rolesOf(*login)}};
}

QJsonValue managerLogin(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const QString email = AccountInput::requiredText(data, QStringLiteral("user"));
    const QString password = AccountInput::requiredText(data, QStringLiteral("password"));
    StoreTransaction &tx = ctx.transaction();
    // An unknown e-mail leaves the manager, login and domain empty, and the request still goes
    // through signIn() for the limit and password check.
    const std::optional<AccountDirectory::Manager> manager = AccountDirectory::managerByEmail(tx, email);
    const std::optional<QJsonObject> login =
        manager ? tx.get({manager->domain, QStringLiteral("login"), manager->loginKey}) : std::nullopt;
    const QString domain = manager ? manager->domain : QString();
    QJsonObject reply =
        signIn(services, ctx, QStringLiteral("manager:") + AccountDirectory::normalizedEmail(email), domain,
               login, password);
    reply.insert("domain", domain);
    return reply;
}

QJsonValue subUserLogin(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const QString typed = AccountInput::requiredText(data, QStringLiteral("domain")).trimmed();
    const QString email = AccountInput::requiredText(data, QStringLiteral("user"));
    const QString password = AccountInput::requiredText(data, QStringLiteral("password"));
    StoreTransaction &tx = ctx.transaction();
    // Company IDs are handed out in capitals; people may type them in small letters.
    const QString domain = AccountDirectory::companyExists(tx, typed.toUpper()) ? typed.toUpper() : typed;
    // For example, typed acme1 becomes ACME1 when that company exists; otherwise the text is used
    // as typed.
    const std::optional<QJsonObject> login = AccountDirectory::loginByUser(tx, domain, email);
    // This account name is used only when no login is found; a found login is counted under
    // domain/login key instead.
    return signIn(services, ctx, domain + u'/' + AccountDirectory::normalizedEmail(email), domain, login,
                  password);
}

} // namespace

// Both actions are public because the caller holds no token yet; each is bound to the shared
// account-services slot.
void registerSignInActions(ActionRegistry &registry, const AccountServices::Slot &services)
{
    registry.addAction(QStringLiteral("domain.login"), AccountServices::bind(services, &managerLogin),
                       Access::Public);
    registry.addAction(QStringLiteral("domain.subuser.login"), AccountServices::bind(services, &subUserLogin),
                       Access::Public);
}
