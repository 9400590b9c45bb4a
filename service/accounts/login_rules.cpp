#include "accounts/login_rules.h"

#include "accounts/account_directory.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "random_key.h"
#include "service.h"
#include "store/record_store.h"
#include "store/record_writer.h"

namespace {

const QString Login = QStringLiteral("login");
const QString LoginPrefix = QStringLiteral("login/");
constexpr qsizetype MinPasswordLength = 6;

// The caller's own record as stored, with only "name" and "image" taken from the one sent. The
// "_rev" sent is checked like any other record's: a save from a stale copy, or without a "_rev",
// is a "conflict" (built on the stored record, it would undo whatever was saved since).
QJsonObject ownChanges(RequestContext &ctx, const QJsonObject &sent)
{
    QJsonObject record = ctx.userRecord();
    if (record.isEmpty())
        throw ServiceError(ErrorCode::NotFound, QStringLiteral("your login record does not exist"));
    RecordWriter::requireReplacement(sent, record);
    for (const QString &member : {QStringLiteral("name"), QStringLiteral("image")}) {
        if (sent.value(member).isString())
            record.insert(member, sent.value(member));
    }
    return record;
}

// A login of the company as a manager sends it; takes its password out into password.
QJsonObject managedLogin(RequestContext &ctx, QJsonObject record, QString &password)
{
    if (!record.contains("_id"))
        record.insert("_id", LoginPrefix + RandomKey::make());
    const QString id = record.value("_id").toString();
    const QString key = id.startsWith(LoginPrefix) ? id.mid(LoginPrefix.size()) : QString();
    const std::optional<QJsonObject> stored = ctx.transaction().getForUpdate({ctx.domain(), Login, key});

    password = record.take("password").toString();
    if (!stored && password.isEmpty())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("a new login needs a password"));
    // The sign-in trims the password it is given and wants 6 characters: a shorter one could never sign in.
    if (!password.isEmpty() && password.trimmed().size() < MinPasswordLength)
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("a password needs 6 characters or more"));
    if (!record.value("user").isString() && stored)
        record.insert("user", stored->value("user"));
    const QString user = record.value("user").toString();
    if (user.trimmed().isEmpty())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"user\" must be an e-mail address"));
    if (AccountDirectory::loginByUser(ctx.transaction(), ctx.domain(), user, key))
        throw ServiceError(ErrorCode::LoginTaken,
                           QStringLiteral("another login of the company already uses this e-mail address"));
    record.insert("domain_id", ctx.domain());
    return record;
}

QJsonValue writeLogin(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonObject sent = data.value("record").toObject();
    const bool own = sent.value("_id").toString() == ctx.userId();
    QString password;
    QJsonObject record;
    if (own)
        record = ownChanges(ctx, sent);
    else if (callerIsManager(ctx))
        record = managedLogin(ctx, sent, password);
    else
        throw ServiceError(ErrorCode::Forbidden,
                           QStringLiteral("only a manager may change another user's login"));

    const QString key = record.value("_id").toString().mid(LoginPrefix.size());
    const std::optional<QJsonObject> before =
        own ? std::nullopt : ctx.transaction().getForUpdate({ctx.domain(), Login, key});
    const QJsonObject stored = RecordWriter::store(ctx, Login, record);
    if (!password.isEmpty())
        AccountDirectory::setPassword(ctx.transaction(), ctx.domain(), key, password);
    // A new password, other roles or archiving end the login's sessions: its tokens and the proofs
    // of its sign-ins would keep old rights.
    const bool archived = before && !before->value("archived").toBool() && stored.value("archived").toBool();
    if (before && (!password.isEmpty() || before->value("roles") != stored.value("roles") || archived))
        ctx.endSessions(ctx.domain(), key);
    ctx.push(Login, stored);
    return ctx.service().present(Login, stored);
}

} // namespace

bool callerIsManager(RequestContext &ctx)
{
    return ctx.roles().contains(QStringLiteral("manager"));
}

void registerLoginRules(ActionRegistry &registry)
{
    registry.setRecordWriter(Login, &writeLogin);

    CollectionPolicy policy;
    policy.readScope = [](RequestContext &ctx) -> std::optional<Condition> {
        if (callerIsManager(ctx))
            return std::nullopt;
        return Condition::comparison(QStringLiteral("_id"), Condition::Op::Equal, ctx.userId());
    };
    // Passwords are kept apart from the records; whatever a record holds, none leaves the service.
    policy.present = [](QJsonObject &record) { record.remove(QStringLiteral("password")); };
    // The roles a socket signed in with are its login's roles now: other roles end its sessions.
    policy.audience = [](const QJsonObject &record, const PushRecipient &recipient) {
        return record.value("_id").toString() == recipient.user ||
               recipient.roles.contains(QStringLiteral("manager"));
    };
    registry.setPolicy(Login, std::move(policy));
}
