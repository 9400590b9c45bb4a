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
      m_provenResetsOfAccount(QStringLiteral("reset-account-proven"), config.accounts.accountResetMessages,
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
    // code of their own for long. The resets asked with the account's device proof (its owner's
    // program) have a ceiling of their own, which strangers' requests do not fill.
    const QString pair = target + u' ' + address;
    const bool clientRoom = m_messagesPerClient.allow(tallies, address);
    const bool accountRoom = kind == Message::Registration || m_resetsPerAccount.allow(tallies, pair);
    const MessageCeiling &ceiling = kind == Message::Registration ? m_registrationsPerPhone
                                    : kind == Message::Reset      ? m_resetsOfAccount
                                                                  : m_provenResetsOfAccount;
    const MessageCeiling::Verdict verdict = clientRoom && accountRoom
                                                ? ceiling.admits(tallies, target, address)
                                                : MessageCeiling::Verdict::HeldBack;
    if (verdict == MessageCeiling::Verdict::Admitted)
        return true;
    // Nothing is sent, and an address's shares count the messages sent to it: an owner who asks
    // again while held back spends none of them.
    m_messagesPerClient.takeBack(tallies, address);
    if (kind != Message::Registration)
        m_resetsPerAccount.takeBack(tallies, pair);
    if (verdict == MessageCeiling::Verdict::HeldBackNewAddress && codePending())
        return false;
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
