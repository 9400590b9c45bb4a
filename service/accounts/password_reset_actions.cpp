#include "accounts/password_reset_actions.h"

#include "accounts/account_directory.h"
#include "accounts/account_input.h"
#include "accounts/token_service.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/record_store.h"

namespace {

const QString ResetCodes = QStringLiteral("reset_codes");

struct Recipient
{
    OutgoingMessage::Kind kind;
    QString address;
    AccountDirectory::Manager manager;

    QString codeKey() const { return manager.domain + u'/' + manager.loginKey; }
};

// The registered manager that "type" and the address member of data name.
Recipient recipientOf(RequestContext &ctx, const QJsonObject &data, const QString &emailMember)
{
    const QString type = data.value("type").toString();
    std::optional<AccountDirectory::Manager> manager;
    Recipient recipient;
    if (type == u"email") {
        recipient.kind = OutgoingMessage::Kind::Email;
        recipient.address = AccountInput::email(data, emailMember);
        manager = AccountDirectory::managerByEmail(ctx.transaction(), recipient.address);
    } else if (type == u"phone") {
        recipient.kind = OutgoingMessage::Kind::Sms;
        recipient.address = AccountInput::phone(data, QStringLiteral("phone"));
        manager = AccountDirectory::managerByPhone(ctx.transaction(), recipient.address);
    } else {
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"type\" must be \"email\" or \"phone\""));
    }
    if (!manager)
        throw ServiceError(ErrorCode::UserNotFound,
                           QStringLiteral("no user is registered with this address"));
    recipient.manager = *manager;
    return recipient;
}

// Whether data carries the device proof of a sign-in of the recipient's account (named as the
// manager's sign-in names it): the request comes from the program its owner signed in with.
bool carriesProof(AccountServices &services, RequestContext &ctx, const Recipient &recipient,
                  const QJsonObject &data)
{
    const QByteArray proof = data.value("device").toString().toLatin1();
    if (proof.isEmpty())
        return false;
    StoreTransaction &tx = ctx.transaction();
    const std::optional<QJsonObject> login =
        tx.get({recipient.manager.domain, QStringLiteral("login"), recipient.manager.loginKey});
    if (!login)
        return false;
    // Only a proof of the login's current session: a reset, a new password or a role change ends it.
    const TokenService::ProofHolder holder{
        QStringLiteral("manager:") + AccountDirectory::normalizedEmail(login->value("user").toString()),
        recipient.manager.loginKey,
        AccountDirectory::session(tx, recipient.manager.domain, recipient.manager.loginKey)};
    return ctx.service().tokens().provesDevice(proof, holder, services.limits().deviceProofLifetime);
}

QString wayOf(const Recipient &recipient)
{
    return recipient.kind == OutgoingMessage::Kind::Email ? QStringLiteral("email") : QStringLiteral("sms");
}

// The member's text when it is one of ours (the caller picks the language, not the words).
QString ownText(const QJsonObject &data, const QString &member, const QStringList &ours)
{
    const QString text = data.value(member).toString();
    if (!ours.contains(text))
        throw ServiceError(
            ErrorCode::BadRequest,
            QStringLiteral("\"%1\" must be the reset text of one of the program's languages").arg(member));
    return text;
}

QJsonValue sendResetCode(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const Recipient recipient = recipientOf(ctx, data, QStringLiteral("to"));
    OutgoingMessage message{recipient.kind, recipient.address, {}, {}};
    const MessageTexts &ours = services.texts();
    if (recipient.kind == OutgoingMessage::Kind::Email) {
        message.subject = ownText(data, QStringLiteral("subject"), ours.resetSubjects);
        message.text = ownText(data, QStringLiteral("text_body"), ours.resetTexts);
    } else {
        message.text = ownText(data, QStringLiteral("sms_text"), ours.resetTexts);
    }
    // Counted per account (however its address is written) and asking address.
    services.requireSender();
    const auto lifetime = ctx.service().config().accounts.resetCodeLifetime;
    const auto kind = carriesProof(services, ctx, recipient, data) ? AccountServices::Message::ProvenReset
                                                                   : AccountServices::Message::Reset;
    // Held back, it is told sent only when the newest code went the way it asks for.
    if (!services.admitMessage(ctx.tallies(), kind, recipient.codeKey(), ctx.peer().toString(), [&] {
            return AccountInput::youngCodePending(ctx, ResetCodes, recipient.codeKey(), lifetime,
                                                  wayOf(recipient));
        }))
        return true;

    // The new code replaces the account's earlier ones. Wrong codes spend none: they are bounded
    // per address and per account (requireCode).
    const QString code =
        AccountInput::issueCode(ctx, ResetCodes, recipient.codeKey(), 6, lifetime, wayOf(recipient));
    message.text.replace(QStringLiteral("%1"), code);
    services.sendAfterCommit(ctx, message);
    return true;
}

QJsonValue resetPassword(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const Recipient recipient = recipientOf(ctx, data, QStringLiteral("email"));
    const QString code = AccountInput::requiredText(data, QStringLiteral("code")).trimmed();
    const QString password = AccountInput::requiredText(data, QStringLiteral("new_password"));

    AccountInput::requireCode(ctx, ResetCodes, recipient.codeKey(), code,
                              carriesProof(services, ctx, recipient, data));
    AccountDirectory::setPassword(ctx.transaction(), recipient.manager.domain, recipient.manager.loginKey,
                                  password);
    ctx.endSessions(recipient.manager.domain, recipient.manager.loginKey);
    return true;
}

} // namespace

void registerPasswordResetActions(ActionRegistry &registry, const AccountServices::Slot &services)
{
    registry.addAction(QStringLiteral("domain.forgot_password"),
                       AccountServices::bind(services, &sendResetCode), Access::Public);
    registry.addAction(QStringLiteral("domain.reset_password"),
                       AccountServices::bind(services, &resetPassword), Access::Public);
}
