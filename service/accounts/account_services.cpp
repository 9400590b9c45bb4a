#include "accounts/account_services.h"

#include "accounts/outbox_sender.h"
#include "config.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"

#include <QDir>

AccountServices::AccountServices(const Config &config)
    : m_signIns(config.accounts),
      m_resetsPerAccount(QStringLiteral("reset-account"), config.accounts.resetMessagesPerAccount,
                         config.accounts.messageWindow),
      m_registrationsPerPhone(QStringLiteral("registration-phone"),
                              config.accounts.registrationMessagesPerPhone,
                              config.accounts.registrationMessageWindow),
      m_messagesPerClient(QStringLiteral("messages-client"), config.accounts.messagesPerClient,
                          config.accounts.messageWindow),
      m_texts(MessageTexts::load(config.localeDir))
{
    if (config.outbox)
        m_sender = std::make_unique<OutboxSender>(QDir(config.dataDir).filePath(OutboxSender::folderName()));
}

std::function<QJsonValue(RequestContext &, const QJsonObject &)> AccountServices::bind(Slot slot,
                                                                                       Handler handler)
{
    return [slot = std::move(slot), handler = std::move(handler)](
               RequestContext &ctx, const QJsonObject &data) { return handler(*slot, ctx, data); };
}

void AccountServices::admitMessage(TallyStore &tallies, Message kind, const QString &target,
                                   const QString &address) const
{
    // A phone number that registers is anyone's to ask for; an account's resets are counted per
    // asking address, so that a stranger's requests do not spend its owner's.
    const bool allowed = kind == Message::Registration
                             ? m_registrationsPerPhone.allow(tallies, target)
                             : m_resetsPerAccount.allow(tallies, target + u' ' + address);
    if (!m_messagesPerClient.allow(tallies, address) || !allowed)
        throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many messages; try again later"));
}

void AccountServices::send(const OutgoingMessage &message)
{
    if (!m_sender)
        throw ServiceError(ErrorCode::Unavailable, QStringLiteral("this service cannot send messages"));
    const QMutexLocker lock(&m_sending);
    m_sender->send(message);
}
