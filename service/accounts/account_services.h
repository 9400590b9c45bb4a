#pragma once

#include "accounts/message_sender.h"
#include "accounts/message_texts.h"
#include "accounts/sign_in_limiter.h"
#include "rate_limiter.h"

#include <functional>
#include <memory>
#include <QJsonObject>
#include <QString>

class RequestContext;
class TallyStore;
struct Config;

// What the account actions keep between requests of one running service: the sign-in and
// message limits (counted in the service's TallyStore) and the message sender. Made at the first
// request from the service's settings.
class AccountServices
{
public:
    using Slot = std::shared_ptr<std::unique_ptr<AccountServices>>;
    using Handler = std::function<QJsonValue(AccountServices &, RequestContext &, const QJsonObject &)>;

    AccountServices(const Config &config, TallyStore &tallies);

    static Slot makeSlot() { return std::make_shared<std::unique_ptr<AccountServices>>(); }
    // An action handler that runs handler with the services of the request's service.
    static std::function<QJsonValue(RequestContext &, const QJsonObject &)> bind(Slot slot, Handler handler);

    SignInLimiter &signIns() { return m_signIns; }
    enum class Message { Registration, Reset };
    // Counts one message of kind to target (a phone number, an account) from address; throws
    // "too_many_requests" over the limits. A refused address does not spend the target's count.
    void admitMessage(Message kind, const QString &target, const QString &address);
    // Throws "unavailable" when the service has no way to send messages.
    void send(const OutgoingMessage &message);

    // The texts the service sends, one of each per language table.
    const MessageTexts &texts() const { return m_texts; }

private:
    SignInLimiter m_signIns;
    RateLimiter m_resetsPerAccount;
    RateLimiter m_registrationsPerPhone;
    RateLimiter m_messagesPerClient;
    std::unique_ptr<MessageSender> m_sender;
    MessageTexts m_texts;
};
