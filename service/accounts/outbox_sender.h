#pragma once

#include "accounts/message_sender.h"

#include <QString>

// Writes each message as one JSON file into a folder instead of sending it (no gateway is
// reachable here): {"to", "kind" ("sms" or "email"), "subject" (e-mail only), "text", "at"}.
// File names begin with the time in milliseconds, zero-padded, so that they sort by time.
class OutboxSender : public MessageSender
{
public:
    explicit OutboxSender(QString folder);

    void send(const OutgoingMessage &message) override;

    static QString folderName() { return QStringLiteral("outbox"); }

private:
    QString m_folder;
    qint64 m_lastAt = 0;
    int m_sequence = 0;
};
