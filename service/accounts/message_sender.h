#pragma once

#include <QString>

// One SMS or e-mail for a user. The text may hold a code: it never goes to the general log.
struct OutgoingMessage
{
    enum class Kind { Sms, Email };

    Kind kind = Kind::Sms;
    QString to;      // phone number in international form, or e-mail address
    QString subject; // e-mail only
    QString text;
};

// Delivers messages to users. Throws ServiceError when a message cannot be handed over.
class MessageSender
{
public:
    virtual ~MessageSender() = default;
    virtual void send(const OutgoingMessage &message) = 0;
};
