#include "protocol/sent_writes.h"

#include "utils/clock.h"

#include <QCryptographicHash>
#include <QJsonDocument>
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
    // As long as a record may be, the reply's text, escaped, may be longer.
    const QJsonObject kept{{"reply", QString::fromUtf8(reply.body())}, {"at", Clock::nowMs()}};
    tx.putOwnText(addressOf(domain, id), QJsonDocument(kept).toJson(QJsonDocument::Compact));
}

int forget(StoreTransaction &tx, const QString &domain, qint64 before, int limit)
{
    QList<qint64> due;
    qint64 after = 0;
    // The oldest alone first: a company with nothing due costs one record's read.
    int ask = 1;
    bool young = false;
    while (!young && due.size() < limit) {
        const RecordSlice slice = tx.select(domain, kCollection, nullptr, after, ask);
        for (const StoredRecord &kept : slice.records) {
            young = kept.document.value("at").toDouble() >= double(before);
            if (young)
                break;
            due << kept.seq;
            after = kept.seq;
        }
        if (!slice.hasMore)
            break;
        ask = limit - int(due.size());
    }
    tx.remove(domain, kCollection, due);
    return int(due.size());
}

bool Sweep::step(RecordStore &store)
{
    const std::unique_ptr<StoreTransaction> tx = store.begin();
    if (!m_domains) {
        m_domains = tx->domainsWith(kCollection);
        return !m_domains->isEmpty();
    }
    // A company with nothing due costs one read: many of them share a transaction.
    int removed = 0;
    for (int company = 0; company < CompaniesPerStep && removed < Batch && !m_domains->isEmpty(); ++company) {
        const int limit = Batch - removed;
        const int gone = forget(*tx, m_domains->constLast(), m_before, limit);
        removed += gone;
        if (gone < limit)
            m_domains->removeLast();
    }
    tx->commit();
    return !m_domains->isEmpty();
}

} // namespace SentWrites
