/*
 * Reads whole result sets from a StoreTransaction for the service's own computations. all pages
 * through select by seq until a slice reports no more. byId binds a cached, parsed condition to
 * one id. byIds groups "_id"s by collection through address, then does one getMany per collection.
 */
#include "store/store_scan.h"

#include <QHash>

namespace StoreScan {

QList<QJsonObject> all(StoreTransaction &transaction, const QString &domain, const QString &collection,
                       const Condition &condition)
{
    // Pages of 5000: 12000 matches take reads of 5000, 5000 and 2000 records, the last with
    // hasMore false.
    constexpr int Batch = 5000;
    QList<QJsonObject> records;
    qint64 afterSeq = 0;
    for (;;) {
        RecordSlice slice = transaction.select(domain, collection, &condition, afterSeq, Batch);
        for (StoredRecord &record : slice.records)
            records.append(std::move(record.document));
        if (!slice.hasMore)
            return records;
        // The next read starts after the last seq returned, so no record is read twice.
        afterSeq = slice.records.last().seq;
    }
}

QList<QJsonObject> byId(StoreTransaction &transaction, const QString &domain, const QString &collection,
                        const QString &conditionText, const QString &id)
{
    // The few condition texts of the service are parsed once each per thread: the request workers
    // run side by side, and one table written by all of them would need a lock on every read.
    thread_local QHash<QString, Condition> parsed;
    auto it = parsed.find(conditionText);
    if (it == parsed.end())
        it = parsed.insert(conditionText, Condition::parse(conditionText));
    // Binding returns a fresh condition; the cached parse itself stays unbound for later calls.
    return all(transaction, domain, collection, it->bound({{"id", id}}));
}

QHash<QString, QJsonObject> byIds(StoreTransaction &transaction, const QString &domain,
                                  const QStringList &ids)
{
    QHash<QString, QStringList> keys; // by collection
    for (const QString &id : ids) {
        if (const std::optional<RecordAddress> at = address(domain, id))
            keys[at->collection].append(at->key);
    }
    QHash<QString, QJsonObject> records;
    for (auto it = keys.begin(); it != keys.end(); ++it) {
        const QHash<QString, QJsonObject> found = transaction.getMany(domain, it.key(), *it);
        for (auto record = found.begin(); record != found.end(); ++record)
            records.insert(it.key() + u'/' + record.key(), *record);
    }
    return records;
}

std::optional<RecordAddress> address(const QString &domain, const QString &id)
{
    const qsizetype slash = id.indexOf(u'/');
    // Rejects "abc" (no slash, -1), "/abc" (slash at 0) and "abc/" (slash last); "a/b/c" keeps the
    // later slash, giving collection "a" and key "b/c".
    if (slash <= 0 || slash == id.size() - 1)
        return std::nullopt;
    return RecordAddress{domain, id.left(slash), id.mid(slash + 1)};
}

} // namespace StoreScan
