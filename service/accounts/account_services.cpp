#include "accounts/account_services.h"

#include "accounts/account_input.h"
#include "accounts/outbox_sender.h"
#include "config.h"
#include "protocol/request_context.h"
#include "protocol/service_error.h"
#include "service.h"
#include "store/record_store.h"
#include "utils/clock.h"

#include <QDir>

namespace {

// Reset messages of an account from every address; the addresses that asked for one of its
// resets, over the same window; the messages beyond the ceiling (see AccountLimits).
const QString ResetsOfAccount = QStringLiteral("reset-account-all");
const QString AskedForAccount = QStringLiteral("reset-account-asked");
const QString FreshAddressResets = QStringLiteral("reset-account-fresh");

} // namespace

AccountServices::AccountServices(const Config &config)
    : m_limits(config.accounts), m_signIns(m_limits),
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
    // asking address, so that one address does not spend another's, and then for the account,
    // so that many addresses together cannot flood its owner.
    const bool allowed = kind == Message::Registration
                             ? m_registrationsPerPhone.allow(tallies, target)
                             : m_resetsPerAccount.allow(tallies, target + u' ' + address);
    if (!m_messagesPerClient.allow(tallies, address) || !allowed ||
        (kind == Message::Reset && !admitsAccountReset(tallies, target, address)))
        throw ServiceError(ErrorCode::TooManyRequests, QStringLiteral("too many messages; try again later"));
}

bool AccountServices::admitsAccountReset(TallyStore &tallies, const QString &account,
                                         const QString &address) const
{
    const qint64 now = Clock::nowMs();
    const QString pair = account + u' ' + address;
    const auto admitted = [&] {
        if (tallies.count(ResetsOfAccount, account, now, m_limits.accountResetWindow).count <=
            m_limits.accountResetMessages)
            return true;
        // Over the ceiling only an address new to the account's resets and without wrong codes
        // lately is heard, one every freshAddressResetEvery. Being refused keeps an address new.
        return tallies.read(AskedForAccount, pair, now).count == 0 &&
               AccountInput::wrongCodesOf(tallies, address) == 0 &&
               tallies.count(FreshAddressResets, account, now, m_limits.freshAddressResetEvery).count <= 1;
    }();
    if (admitted)
        tallies.count(AskedForAccount, pair, now, m_limits.accountResetWindow);
    return admitted;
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
