#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>

// The messages that a service started with the outbox (Config::outbox) wrote into the "outbox"
// folder of its data folder, oldest first.
class OutboxReader
{
public:
    explicit OutboxReader(const QString &dataDir);

    QList<QJsonObject> messages() const;
    // The newest message sent to the phone number or e-mail address, or an empty object.
    QJsonObject lastTo(const QString &to) const;
    // The last run of digits of length digits in the newest message to to, or an empty text.
    QString codeSentTo(const QString &to, int digits) const;

private:
    QString m_folder;
};
