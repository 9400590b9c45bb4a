#pragma once

#include "accounts/message_sender.h"
#include "accounts/message_texts.h"
#include "rate_limiter.h"
#include "accounts/sign_in_limiter.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>

class RequestContext;
struct Config;

// What the account actions keep between requests of one running service: the sign-in and
// message limits, the message sender, and the managers of each company (who receive the pushes
// of "login" records). Made at the first request from the service's settings.
class AccountServices
{
public:
    using Slot = std::shared_ptr<std::unique_ptr<AccountServices>>;
    using Handler = std::function<QJsonValue(AccountServices &, RequestContext &, const QJsonObject &)>;

    explicit AccountServices(const Config &config);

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

    void setManagers(const QString &domain, QSet<QString> userIds)
    {
        m_managers.insert(domain, std::move(userIds));
    }
    bool isManager(const QString &domain, const QString &userId) const;

    // The texts the service sends, one of each per language table.
    const MessageTexts &texts() const { return m_texts; }

private:
    SignInLimiter m_signIns;
    RateLimiter m_resetsPerAccount;
    RateLimiter m_registrationsPerPhone;
    RateLimiter m_messagesPerClient;
    std::unique_ptr<MessageSender> m_sender;
    QHash<QString, QSet<QString>> m_managers;
    MessageTexts m_texts;
};
