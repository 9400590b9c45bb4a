/*
 * Supplies StoreTransaction's default behaviour, built from the primitives each store implements.
 * Batched reads fall back to one get() per key, and text writes go through put(). ledgerEndpoints
 * merges two name-ordered streams from ledgerEndpointAfter. ledgerSliceEnd takes the earlier of
 * the two sides' ledgerDateAfter dates. ledgerEntriesOf scans the ledger with the condition
 * ledgerEntriesCondition builds.
 */
#include "store/record_store.h"

#include "store/store_scan.h"

#include <algorithm>
#include <cmath>
#include <QJsonDocument>

// One get() per key, so n keys cost n lookups; keys with no record are simply left out of the
// result.
QHash<QString, QJsonObject> StoreTransaction::getMany(const QString &domain, const QString &collection,
                                                      const QStringList &keys)
{
    QHash<QString, QJsonObject> found;
    for (const QString &key : keys) {
        if (std::optional<QJsonObject> record = get({domain, collection, key}))
            found.insert(key, std::move(*record));
    }
    return found;
}

QHash<QString, QByteArray> StoreTransaction::getManyTexts(const QString &domain, const QString &collection,
                                                          const QStringList &keys)
{
    QHash<QString, QByteArray> texts;
    const QHash<QString, QJsonObject> found = getMany(domain, collection, keys);
    // Each text is the object re-serialized compactly, not read back from storage.
    for (auto it = found.begin(); it != found.end(); ++it)
        texts.insert(it.key(), QJsonDocument(*it).toJson(QJsonDocument::Compact));
    return texts;
}

void StoreTransaction::putText(const RecordAddress &address, const QByteArray &json)
{
    // Goes through put(), so a record written as text gets the same handling as one written as an
    // object.
    put(address, QJsonDocument::fromJson(json).object());
}

QStringList StoreTransaction::ledgerEndpoints(const QString &domain, const QString &after, int limit)
{
    // The two sides' names merged, each side read one name at a time from where it stands.
    const bool first = after.isNull();
    // On the first page each side is read inclusively from the empty string, so it starts at its
    // lowest name.
    const QString start = first ? QStringLiteral("") : after;
    std::optional<QString> heads[2] = {ledgerEndpointAfter(domain, false, start, first),
                                       ledgerEndpointAfter(domain, true, start, first)};
    QStringList names;
    while (names.size() < limit && (heads[0] || heads[1])) {
        // Takes the smaller head; when both heads are equal, either one gives the same name.
        const QString name = !heads[1] || (heads[0] && *heads[0] < *heads[1]) ? *heads[0] : *heads[1];
        names << name;
        for (int side = 0; side < 2; ++side) {
            // Both sides holding the name move past it, so a name used as both "_from" and "_to"
            // appears once: sides {a,c} and {b,c} yield a, b, c.
            if (heads[side] == name)
                heads[side] = ledgerEndpointAfter(domain, side == 1, name, false);
        }
    }
    return names;
}

std::optional<qint64> StoreTransaction::ledgerSliceEnd(const QString &domain, const QString &endpoint,
                                                       qint64 fromDate, int entries)
{
    std::optional<double> end;
    for (const bool to : {false, true}) {
        const std::optional<double> date = ledgerDateAfter(domain, to, endpoint, fromDate, entries);
        // The slice ends at the earlier of the two sides' dates, so neither side goes past
        // `entries`.
        if (date && (!end || *date < *end))
            end = date;
    }
    // Dates beyond what a day's sums count (about ±146 million years) end no slice.
    constexpr double Farthest = 4.6e18;
    // The negated comparison also rejects NaN.
    if (!end || !(*end < Farthest))
        return std::nullopt;
    // Clamps very early dates and floors fractional ones, so 12.7 becomes 12.
    return qint64(std::floor(std::max(*end, -Farthest)));
}

Condition StoreTransaction::ledgerEntriesCondition(bool to, const QString &endpoint, qint64 fromDate,
                                                   qint64 toDate)
{
    return Condition::allOf(
        {Condition::comparison(to ? QStringLiteral("_to") : QStringLiteral("_from"), Condition::Op::Equal,
                               endpoint),
         Condition::comparison(QStringLiteral("date"), Condition::Op::GreaterEqual, double(fromDate)),
         Condition::comparison(QStringLiteral("date"), Condition::Op::Less, double(toDate)),
         Condition::comparison(QStringLiteral("archived"), Condition::Op::NotEqual, true)});
}

QList<QJsonObject> StoreTransaction::ledgerEntriesOf(const QString &domain, bool to, const QString &endpoint,
                                                     qint64 fromDate, qint64 toDate)
{
    return StoreScan::all(*this, domain, QStringLiteral("ledger"),
                          ledgerEntriesCondition(to, endpoint, fromDate, toDate));
}
