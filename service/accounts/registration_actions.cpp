/*
 * Registers a company and its manager, answers whether an address is already taken, and sends the
 * registration code by SMS. The SMS step issues a code keyed by the phone number. registerCompany
 * then requires that code and, in one transaction, creates the company id, the login record, the
 * password, the manager and company entries. It answers with a token for the new manager.
 * Registration takes named locks on the address and the number before checking whether either is
 * taken.
 */
#include "accounts/registration_actions.h"

#include "accounts/account_directory.h"
#include "accounts/account_input.h"
#include "accounts/company_records.h"
#include "accounts/token_service.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "random_key.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "store/record_writer.h"

#include <sodium.h>

namespace {

const QString RegistrationCodes = QStringLiteral("registration_codes");
const QString Sms = QStringLiteral("sms");

// Six characters that read unambiguously (no 0/O, 1/I) for people to type.
QString makeCompanyId(StoreTransaction &tx)
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // The alphabet has 32 characters, giving 32^6 = 1,073,741,824 ids; an id that is already in
    // use is drawn again.
    for (;;) {
        QString id;
        for (int i = 0; i < 6; ++i)
            id += QLatin1Char(alphabet[randombytes_uniform(sizeof alphabet - 1)]);
        if (!AccountDirectory::companyExists(tx, id))
            return id;
    }
}

QJsonValue registerCompany(AccountServices &, RequestContext &ctx, const QJsonObject &data)
{
    const QString fullName = AccountInput::requiredText(data, QStringLiteral("fullname")).trimmed();
    const QString phone = AccountInput::phone(data, QStringLiteral("phone"));
    const QString email = AccountInput::email(data, QStringLiteral("email"));
    const QString password = AccountInput::requiredText(data, QStringLiteral("password"));
    const QString code = AccountInput::requiredText(data, QStringLiteral("code"));
    // The check runs on the trimmed name, so a name made only of spaces is refused.
    if (fullName.isEmpty())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"fullname\" must be a non-empty text"));

    StoreTransaction &tx = ctx.transaction();
    // One registration of an address or a number at a time, on every instance: the check below
    // then still holds when this one commits.
    DomainLock::takeNamed(tx, QStringLiteral("email"), email.toLower());
    DomainLock::takeNamed(tx, QStringLiteral("phone"), phone);
    if (AccountDirectory::managerByEmail(tx, email) || AccountDirectory::managerByPhone(tx, phone))
        throw ServiceError(ErrorCode::UserTaken,
                           QStringLiteral("this e-mail address or phone number is already registered"));
    // The code is checked only after the taken check, and it is keyed by the phone number that
    // send_unsecure_sms sent it to.
    AccountInput::requireCode(ctx, RegistrationCodes, phone, code);

    const QString domain = makeCompanyId(tx);
    const QString loginKey = RandomKey::make();
    const Principal manager{domain, QStringLiteral("login/") + loginKey};
    // A context acting as the new manager of the new domain, on the same transaction, so the
    // records below are written as that company.
    RequestContext company(ctx.service(), tx, manager, ctx.peer(), ctx.state());
    RecordWriter::store(company, QStringLiteral("login"),
                        {{"_id", manager.user},
                         {"user", email},
                         {"email", email},
                         {"phone", phone},
                         {"name", fullName},
                         {"roles", QJsonArray{"manager"}},
                         {"domain_id", domain}});
    AccountDirectory::setPassword(tx, domain, loginKey, password);
    AccountDirectory::addManager(tx, {domain, loginKey}, email, phone);
    AccountDirectory::addCompany(tx, domain);
    CompanyRecords::create(company);

    // The answer signs the new manager in at once.
    return QJsonObject{{"token", QString::fromLatin1(ctx.service().tokens().issue(manager))},
                       {"roles", QJsonArray{"manager"}},
                       {"domain", domain}};
}

QJsonValue isUserTaken(AccountServices &, RequestContext &ctx, const QJsonObject &data)
{
    // With an "email" member, the e-mail decides and any phone is ignored; without one, the phone
    // member is checked instead.
    if (data.contains("email"))
        return AccountDirectory::managerByEmail(ctx.transaction(),
                                                AccountInput::email(data, QStringLiteral("email")))
            .has_value();
    return AccountDirectory::managerByPhone(ctx.transaction(),
                                            AccountInput::phone(data, QStringLiteral("phone")))
        .has_value();
}

QJsonValue sendRegistrationSms(AccountServices &services, RequestContext &ctx, const QJsonObject &data)
{
    const QString phone = AccountInput::phone(data, QStringLiteral("phone"));
    const QString text = services.texts().registrationTextOf(data.value("message").toString());
    // An empty text means the message is not one of the registration texts.
    if (text.isEmpty())
        throw ServiceError(ErrorCode::BadRequest,
                           QStringLiteral("only the registration message can be sent"));
    services.requireSender();
    const auto lifetime = ctx.service().config().accounts.registrationCodeLifetime;
    // When admitMessage refuses, the answer is still true, so the caller cannot tell a held-back
    // message from a sent one.
    if (!services.admitMessage(
            ctx.tallies(), AccountServices::Message::Registration, phone, ctx.peer().toString(),
            [&] { return AccountInput::youngCodePending(ctx, RegistrationCodes, phone, lifetime, Sms); }))
        return true;

    // The caller's digits only mark the place: the code is ours, so that only the phone's owner
    // can know it.
    const QString code = AccountInput::issueCode(ctx, RegistrationCodes, phone, 4, lifetime, Sms);
    // The code follows the text after a space ("… kodunuz: 9866"), whether or not the table's text
    // ends with one.
    const QString separator = text.back().isSpace() ? QString() : QStringLiteral(" ");
    services.sendAfterCommit(ctx, {OutgoingMessage::Kind::Sms, phone, {}, text + separator + code});
    return true;
}

} // namespace

void registerRegistrationActions(ActionRegistry &registry, const AccountServices::Slot &services)
{
    registry.addAction(QStringLiteral("domain.register"), AccountServices::bind(services, &registerCompany),
                       Access::Public);
    // Both action names, with and without the question mark, share one bound handler.
    const auto taken = AccountServices::bind(services, &isUserTaken);
    registry.addAction(QStringLiteral("domain.is_user_taken?"), taken, Access::Public, ReplyShape::Plain,
                       Effect::Reads);
    registry.addAction(QStringLiteral("domain.is_user_taken"), taken, Access::Public, ReplyShape::Plain,
                       Effect::Reads);
    registry.addAction(QStringLiteral("send_unsecure_sms"),
                       AccountServices::bind(services, &sendRegistrationSms), Access::Public);
}
