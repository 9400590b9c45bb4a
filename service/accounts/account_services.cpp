#include "accounts/account_services.h"

#include "config.h"
#include "accounts/outbox_sender.h"
#include "protocol/request_context.h"
#include "service.h"
#include "protocol/service_error.h"

#include <QDir>

AccountServices::AccountServices(const Config &config)
    : m_signIns(config.accounts),
      m_resetsPerAccount(config.accounts.resetMessagesPerAccount, config.accounts.messageWindow),
      m_registrationsPerPhone(config.accounts.registrationMessagesPerPhone,
                              config.accounts.registrationMessageWindow),
      m_messagesPerClient(config.accounts.messagesPerClient, config.accounts.messageWindow),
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
                *slot = std::make_unique<AccountServices>(ctx.service().config());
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

bool AccountServices::isManager(const QString &domain, const QString &userId) const
{
    return m_managers.value(domain).contains(userId);
}
