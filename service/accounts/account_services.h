#pragma once

#include "accounts/message_ceiling.h"
#include "accounts/message_sender.h"
#include "accounts/message_texts.h"
#include "accounts/sign_in_limiter.h"
#include "rate_limiter.h"

#include <functional>
#include <memory>
#include <QJsonObject>
#include <QMutex>
#include <QString>

class RequestContext;
class TallyStore;
struct Config;

// What the account actions keep between requests of one running service: the sign-in and
// message limits (counted in the TallyStore of the request's thread) and the message sender.
// Made with the service; its worker threads share it.
class AccountServices
{
public:
    using Slot = std::shared_ptr<AccountServices>;
    using Handler = std::function<QJsonValue(AccountServices &, RequestContext &, const QJsonObject &)>;

    explicit AccountServices(const Config &config);

    static Slot makeSlot(const Config &config) { return std::make_shared<AccountServices>(config); }
    // An action handler that runs handler with the services in slot.
    static std::function<QJsonValue(RequestContext &, const QJsonObject &)> bind(Slot slot, Handler handler);

    const AccountLimits &limits() const { return m_limits; }
    const SignInLimiter &signIns() const { return m_signIns; }
    // ProvenReset: a reset asked with the account's device proof.
    enum class Message { Registration, Reset, ProvenReset };
    // Counts one message of kind to target (a phone number, an account) from address; throws
    // "too_many_requests" over the limits. An account's resets are counted per asking address and,
    // once those allow one, for the account from every address; a phone number's registration
    // codes from every address (see AccountLimits and MessageCeiling). An address new to the
    // target that its ceiling holds back is answered false, and the caller sends nothing, when
    // codePending() tells that the target's newest code was sent lately: that code is on its way
    // or there already, and is the owner's to type whoever asked for it.
    bool admitMessage(TallyStore &tallies, Message kind, const QString &target, const QString &address,
                      const std::function<bool()> &codePending) const;
    // Throws "unavailable" when the service has no way to send messages.
    void requireSender() const;
    // Sends message once the request's transaction has committed, so that a code goes out only
    // when it is stored; throws "unavailable" when the service has no way to send messages.
    void sendAfterCommit(RequestContext &ctx, const OutgoingMessage &message);
    void send(const OutgoingMessage &message);

    // The texts the service sends, one of each per language table.
    const MessageTexts &texts() const { return m_texts; }

private:
    AccountLimits m_limits;
    SignInLimiter m_signIns;
    RateLimiter m_resetsPerAccount;
    MessageCeiling m_resetsOfAccount;
    MessageCeiling m_provenResetsOfAccount;
    MessageCeiling m_registrationsPerPhone;
    RateLimiter m_messagesPerClient;
    std::unique_ptr<MessageSender> m_sender;
    QMutex m_sending;
    MessageTexts m_texts;
};
