#include "accounts/account_services.h"

#include "accounts/outbox_sender.h"
#include "config.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/record_store.h"

#include <QDir>

AccountServices::AccountServices(const Config &config)
    : m_limits(config.accounts), m_signIns(m_limits),
      m_resetsPerAccount(QStringLiteral("reset-account"), config.accounts.resetMessagesPerAccount,
                         config.accounts.messageWindow),
      m_resetsOfAccount(QStringLiteral("reset-account"), config.accounts.accountResetMessages,
                        config.accounts.accountResetWindow, config.accounts.freshAddressResetEvery),
      m_registrationsPerPhone(
          QStringLiteral("registration-phone"), config.accounts.registrationMessagesPerPhone,
          config.accounts.registrationMessageWindow, config.accounts.freshAddressResetEvery),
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

bool AccountServices::admitMessage(TallyStore &tallies, Message kind, const QString &target,
                                   const QString &address, const std::function<bool()> &codePending) const
{
    // A phone number that registers is anyone's to ask for; an account's resets are counted per
    // asking address, so that one address does not spend another's. Then either is counted for its
    // recipient, so that many addresses together cannot flood its owner, nor keep the owner from a
    // code of their own for long. An address's shares count the messages sent, so that an owner
    // who asks again while held back does not spend them.
    const QString pair = target + u' ' + address;
    if (!m_messagesPerClient.hasRoom(tallies, address) ||
        (kind == Message::Reset && !m_resetsPerAccount.hasRoom(tallies, pair)))
        throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many messages; try again later"));
    const MessageCeiling &ceiling =
        kind == Message::Registration ? m_registrationsPerPhone : m_resetsOfAccount;
    switch (ceiling.admits(tallies, target, address)) {
    case MessageCeiling::Verdict::Admitted:
        m_messagesPerClient.allow(tallies, address);
        if (kind == Message::Reset)
            m_resetsPerAccount.allow(tallies, pair);
        return true;
    case MessageCeiling::Verdict::HeldBackNewAddress:
        if (codePending())
            return false;
        break;
    case MessageCeiling::Verdict::HeldBack:
        break;
    }
    throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many messages; try again later"));
}

void AccountServices::requireSender() const
{
    if (!m_sender)
        throw ServiceError(ErrorCode::Unavailable, QStringLiteral("this service cannot send messages"));
}

void AccountServices::sendAfterCommit(RequestContext &ctx, const OutgoingMessage &message)
{
    requireSender();
    ctx.transaction().afterCommit([this, message] { send(message); });
}

void AccountServices::send(const OutgoingMessage &message)
{
    requireSender();
    const QMutexLocker lock(&m_sending);
    m_sender->send(message);
}
