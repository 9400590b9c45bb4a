#include "accounts/account_services.h"

#include "accounts/outbox_sender.h"
#include "config.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"

#include <QDir>

AccountServices::AccountServices(const Config &config, TallyStore &tallies)
    : m_signIns(config.accounts, tallies),
      m_resetsPerAccount(tallies, QStringLiteral("reset-account"), config.accounts.resetMessagesPerAccount,
                         config.accounts.messageWindow),
      m_registrationsPerPhone(tallies, QStringLiteral("registration-phone"),
                              config.accounts.registrationMessagesPerPhone,
                              config.accounts.registrationMessageWindow),
      m_messagesPerClient(tallies, QStringLiteral("messages-client"), config.accounts.messagesPerClient,
                          config.accounts.messageWindow),
      m_texts(MessageTexts::load(config.localeDir))
{
    if (config.outbox)
        m_sender = std::make_unique<OutboxSender>(QDir(config.dataDir).filePath(OutboxSender::folderName()));
}

std::function<QJsonValue(RequestContext &, const QJsonObject &)> AccountServices::bind(Slot slot,
                                                                                       Handler handler)
{
    return
        [slot = std::move(slot), handler = std::move(handler)](RequestContext &ctx, const QJsonObject &data) {
            if (!*slot)
                *slot = std::make_unique<AccountServices>(ctx.service().config(), ctx.service().tallies());
            return handler(**slot, ctx, data);
        };
}

void AccountServices::admitMessage(Message kind, const QString &target, const QString &address)
{
    RateLimiter &perTarget = kind == Message::Registration ? m_registrationsPerPhone : m_resetsPerAccount;
    if (!m_messagesPerClient.allow(address) || !perTarget.allow(target))
        throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many messages; try again later"));
}

void AccountServices::send(const OutgoingMessage &message)
{
    if (!m_sender)
        throw ServiceError(ErrorCode::Unavailable, QStringLiteral("this service cannot send messages"));
    m_sender->send(message);
}
