/*
 * Holds what the account actions share: sign-in limits, per-target and per-client message limits
 * over one window, the registration texts and, when configured, an outbox sender. bind wraps a
 * handler so that the first call through a slot builds the services from the running service's
 * config. Every later call through that slot reuses them.
 */
#include "account_services.h"

#include "config.h"
#include "outbox_sender.h"
#include "registration_message.h"
#include "request_context.h"
#include "service.h"
#include "service_error.h"

#include <QDir>

AccountServices::AccountServices(const Config &config)
    : m_signIns(config.accounts),
      m_messagesPerTarget(config.accounts.messagesPerTarget, config.accounts.messageWindow),
      m_messagesPerClient(config.accounts.messagesPerClient, config.accounts.messageWindow),
      m_registrationTexts(RegistrationMessage::loadTexts(config.localeDir))
{
    // Without an outbox in the config no sender is made, and send then refuses every message with
    // Unavailable.
    if (config.outbox)
        m_sender = std::make_unique<OutboxSender>(QDir(config.dataDir).filePath(OutboxSender::folderName()));
}

std::function<QJsonValue(RequestContext &, const QJsonObject &)> AccountServices::bind(Slot slot,
                                                                                       Handler handler)
{
    return
        [slot = std::move(slot), handler = std::move(handler)](RequestContext &ctx, const QJsonObject &data) {
            // The slot is filled lazily, on the first request, because the config is reached
            // through the request's context.
            if (!*slot)
                *slot = std::make_unique<AccountServices>(ctx.service().config());
            return handler(**slot, ctx, data);
        };
}

void AccountServices::admitMessage(const QString &target, const QString &address)
{
    // Both limits are asked before either answer is checked, so neither call is skipped when the
    // other refuses.
    const bool targetAdmitted = m_messagesPerTarget.allow(target);
    const bool clientAdmitted = m_messagesPerClient.allow(address);
    if (!targetAdmitted || !clientAdmitted)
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
    // A domain with no entry yields an empty list, so the answer is false.
    return m_managers.value(domain).contains(userId);
}
