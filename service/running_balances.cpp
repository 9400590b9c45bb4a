/*
 * Keeps the from_balance and to_balance of ledger records and each endpoint's per-currency total
 * in one store transaction. touch notes each endpoint a write affects and its earliest date, load
 * reads its stored total and the records from that date (its whole history when none is stored),
 * update lays the written records over them, and recompute replays each endpoint in order, storing
 * changed totals and records. touch must come before load and update, which only know endpoints
 * touch made.
 */
#include "running_balances.h"

#include "random_key.h"
#include "record_store.h"
#include "store_scan.h"

#include <algorithm>

namespace {

// Private to the service: never listed, filtered or pushed (not a client collection).
const QString TotalsCollection = QStringLiteral("ledger_totals");
const QString Ledger = QStringLiteral("ledger");

// Sorts by date, then created_at, then _key, so records of one date replay in a fixed order.
struct Position
{
    qint64 date;
    qint64 createdAt;
    QString key;
    QString id;

    bool operator<(const Position &other) const
    {
        return std::tie(date, createdAt, key) < std::tie(other.date, other.createdAt, other.key);
    }
};

// Sets a running balance unless it already holds that amount; true when it changed.
bool setBalance(QJsonObject &record, const QString &member, double amount)
{
    const QJsonValue old = record.value(member);
    // An unchanged balance returns false, so recompute does not rewrite the record.
    if (old.isDouble() && old.toDouble() == amount)
        return false;
    record.insert(member, amount);
    return true;
}

} // namespace

RunningBalances::RunningBalances(StoreTransaction &transaction, QString domain)
    : m_transaction(transaction), m_domain(std::move(domain))
{}

QString RunningBalances::currencyOf(const QJsonObject &record)
{
    const QString currency = record.value("currency").toString();
    // A record without a currency counts in TRY.
    return currency.isEmpty() ? QStringLiteral("TRY") : currency;
}

qint64 RunningBalances::delta(const QJsonObject &record, const QString &endpoint)
{
    const qint64 value = MoneySum::toUnits(record.value("value")).value_or(0);
    // For example, value 100 adds 100 when the endpoint is _to and subtracts it when it is _from;
    // a value toUnits rejects counts as 0.
    return (record.value("_to").toString() == endpoint ? value : 0) -
           (record.value("_from").toString() == endpoint ? value : 0);
}

void RunningBalances::touch(const QJsonObject &record)
{
    // Archived records move no balance, so they mark no endpoint.
    if (record.value("archived").toBool())
        return;
    const qint64 date = record.value("date").toInteger();
    for (const char *side : {"_from", "_to"}) {
        Endpoint &endpoint = m_endpoints[record.value(side).toString()];
        endpoint.from = std::min(endpoint.from, date);
    }
}

void RunningBalances::load()
{
    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it)
        loadEndpoint(it.key(), *it);
}

void RunningBalances::loadEndpoint(const QString &id, Endpoint &endpoint)
{
    const std::optional<QJsonObject> stored = m_transaction.get({m_domain, TotalsCollection, id});
    QList<QJsonObject> records;
    if (stored) {
        static const Condition later = Condition::parse(QStringLiteral(
            "(r._from == @id OR r._to == @id) AND (r.date >= @from) AND (r.archived != true)"));
        records = StoreScan::all(m_transaction, m_domain, Ledger,
                                 later.bound({{"id", id}, {"from", endpoint.from}}));
        endpoint.hasStoredTotal = true;
        endpoint.storedTotal = MoneySum::fromUnitTexts(stored->value("units").toObject());
    } else {
        // No total yet: the endpoint's whole history is read once and its total kept from then on.
        records =
            StoreScan::byId(m_transaction, m_domain, Ledger,
                            QStringLiteral("(r._from == @id OR r._to == @id) AND (r.archived != true)"), id);
    }
    MoneySum loaded;
    for (const QJsonObject &record : std::as_const(records)) {
        const QString recordId = record.value("_id").toString();
        loaded.add(currencyOf(record), delta(record, id));
        endpoint.ids.append(recordId);
        m_records.insert(recordId, record);
    }
    // The balance just before the first record read: a stored total of 500 with 120 in the records
    // read leaves 380 to replay from.
    endpoint.before = endpoint.storedTotal - loaded;
}

void RunningBalances::update(const QJsonObject &record)
{
    const QString id = record.value("_id").toString();
    // Replaces the loaded version by id; a record new to an endpoint joins its ids so the replay
    // includes it.
    m_records.insert(id, record);
    for (const char *side : {"_from", "_to"}) {
        auto endpoint = m_endpoints.find(record.value(side).toString());
        if (endpoint != m_endpoints.end() && !endpoint->ids.contains(id))
            endpoint->ids.append(id);
    }
}

QStringList RunningBalances::recompute()
{
    QSet<QString> changed;
    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it) {
        recomputeEndpoint(it.key(), *it, changed);
        if (!it->hasStoredTotal || !(it->total == it->storedTotal)) {
            m_transaction.put({m_domain, TotalsCollection, it.key()},
                              {{"endpoint", it.key()}, {"units", it->total.toUnitTexts()}});
        }
    }
    QStringList ids = changed.values();
    for (const QString &id : std::as_const(ids)) {
        QJsonObject &record = m_records[id];
        // Each changed record gets a new _rev and is stored under its _key; the ids returned name
        // those records.
        record.insert("_rev", RandomKey::make());
        m_transaction.put({m_domain, Ledger, record.value("_key").toString()}, record);
    }
    return ids;
}

void RunningBalances::recomputeEndpoint(const QString &id, Endpoint &endpoint, QSet<QString> &changed)
{
    QList<Position> order;
    order.reserve(endpoint.ids.size());
    for (const QString &recordId : std::as_const(endpoint.ids)) {
        const QJsonObject &record = m_records[recordId];
        // Skips records an update has archived, so they drop out of the replay.
        if (record.value("archived").toBool())
            continue;
        order.append({record.value("date").toInteger(), record.value("created_at").toInteger(),
                      record.value("_key").toString(), recordId});
    }
    std::sort(order.begin(), order.end());

    MoneySum running = endpoint.before;
    for (const Position &position : std::as_const(order)) {
        QJsonObject &record = m_records[position.id];
        const QString currency = currencyOf(record);
        running.add(currency, delta(record, id));
        // The balance in this record's currency only, set on whichever side the endpoint holds.
        const double balance = MoneySum::fromUnits(running.units(currency));
        bool recordChanged = false;
        if (record.value("_from").toString() == id)
            recordChanged |= setBalance(record, QStringLiteral("from_balance"), balance);
        if (record.value("_to").toString() == id)
            recordChanged |= setBalance(record, QStringLiteral("to_balance"), balance);
        if (recordChanged)
            changed.insert(position.id);
    }
    endpoint.total = running;
}
