#include "protocol/sent_writes.h"

#include "utils/clock.h"

#include <QCryptographicHash>
#include <QJsonObject>

namespace {

const QString kCollection = QStringLiteral("sent_writes");

// The sender's id as a key of fixed form, whatever it sent.
RecordAddress addressOf(const QString &domain, const QByteArray &id)
{
    return {domain, kCollection,
            QString::fromLatin1(QCryptographicHash::hash(id, QCryptographicHash::Sha256).toHex())};
}

} // namespace

namespace SentWrites {

std::optional<Reply> replay(StoreTransaction &tx, const QString &domain, const QByteArray &id)
{
    const std::optional<QJsonObject> stored = tx.get(addressOf(domain, id));
    if (!stored)
        return std::nullopt;
    return Reply::jsonText(stored->value("reply").toString().toUtf8());
}

void remember(StoreTransaction &tx, const QString &domain, const QByteArray &id, const Reply &reply)
{
    tx.put(addressOf(domain, id), {{"reply", QString::fromUtf8(reply.body())}, {"at", Clock::nowMs()}});
}

} // namespace SentWrites
