/*
 * Keeps each endpoint's running balance per currency in step with a write to the ledger. touch()
 * records each endpoint's earliest changed date. load() reads the endpoint's kept total and the
 * records from that date on, or its whole history when no total is kept yet. update() swaps in the
 * records as stored, and recompute() replays each window in order and stores the balances and
 * totals. load() must run before the write, because the kept total and the window read with it
 * must describe the same state; the difference between them is what came before the window.
 */
#include "ledger/running_balances.h"

#include "ledger/ledger_collection.h"
#include "store/record_store.h"
#include "store/store_scan.h"

#include <algorithm>
#include <QJsonDocument>

namespace {

// Private to the service: never listed, filtered or pushed (not a client collection).
const QString TotalsCollection = QStringLiteral("ledger_totals");
// What recompute() changes in a stored record. The running balances are the service's own: "_rev"
// stays, so an edit of the record made meanwhile is not refused for them.
const QStringList BalanceMembers{QStringLiteral("from_balance"), QStringLiteral("to_balance")};

// Sets a running balance unless it already holds that amount; true when it changed.
bool setBalance(QJsonObject &record, const QString &member, double amount)
{
    // Exact comparison works because the same units always convert to the same double; an
    // unchanged balance returns false, so the record stays out of `changed` and is not rewritten.
    const QJsonValue old = record.value(member);
    if (old.isDouble() && old.toDouble() == amount)
        return false;
    record.insert(member, amount);
    return true;
}

// The live records of any of the endpoints dated from `from` on. Built as a tree, not as a
// condition text: a write may touch any number of endpoints.
Condition windowCondition(const QStringList &endpoints, qint64 from)
{
    // Built from a set so that any number of endpoints fits one condition; archived records are
    // left out by the third clause.
    const QSet<QString> ids(endpoints.begin(), endpoints.end());
    return Condition::allOf({
        Condition::anyOf({Condition::memberOf(QStringLiteral("_from"), ids),
                          Condition::memberOf(QStringLiteral("_to"), ids)}),
        Condition::comparison(QStringLiteral("date"), Condition::Op::GreaterEqual, from),
        Condition::comparison(QStringLiteral("archived"), Condition::Op::NotEqual, true),
    });
}

} // namespace

// A missing or unreadable "value", or one above MoneySum::MaxAmount, counts as 0 units; a record
// naming no currency counts as "TRY".
RunningBalances::Entry::Entry(QJsonObject stored)
    : record(std::move(stored)), date(record.value("date").toInteger()),
      createdAt(record.value("created_at").toInteger()), key(record.value("_key").toString()),
      from(record.value("_from").toString()), to(record.value("_to").toString()),
      currency(currencyOf(record)), units(MoneySum::toUnits(record.value("value")).value_or(0)),
      archived(record.value("archived").toBool())
{}

qint64 RunningBalances::Entry::delta(const QString &endpoint) const
{
    // A value of 12.5 is 125000 units: it adds +125000 to "_to" and -125000 to "_from". A record
    // whose "_from" and "_to" are the same endpoint adds 0.
    return (to == endpoint ? units : 0) - (from == endpoint ? units : 0);
}

RunningBalances::RunningBalances(StoreTransaction &transaction, QString domain)
    : m_transaction(transaction), m_domain(std::move(domain))
{}

QString RunningBalances::currencyOf(const QJsonObject &record)
{
    const QString currency = record.value("currency").toString();
    return currency.isEmpty() ? QStringLiteral("TRY") : currency;
}

qint64 RunningBalances::delta(const QJsonObject &record, const QString &endpoint)
{
    return Entry(record).delta(endpoint);
}

void RunningBalances::touch(const QJsonObject &record)
{
    // A record archived already changes nothing; a record about to be archived is touched while it
    // still reads as live.
    if (record.value("archived").toBool())
        return;
    const qint64 date = record.value("date").toInteger();
    for (const char *side : {"_from", "_to"}) {
        Endpoint &endpoint = m_endpoints[record.value(side).toString()];
        // `from` starts at the largest qint64, so the first touch sets it. Dates 500 and then 300
        // leave 300.
        endpoint.from = std::min(endpoint.from, date);
    }
}

void RunningBalances::load()
{
    // Endpoints with a kept total read one window: every record of any of them from the earliest
    // change on. An endpoint without one yet reads its whole history once.
    static const QString history =
        QStringLiteral("(r._from == @id OR r._to == @id) AND (r.archived != true)");
    QStringList windowed;
    // One shared start for all windowed endpoints lets one scan serve them all. Each endpoint's
    // own `from` is at or after it, so every touched date falls inside the window.
    qint64 windowStart = std::numeric_limits<qint64>::max();
    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it) {
        const std::optional<QJsonObject> stored = m_transaction.get({m_domain, TotalsCollection, it.key()});
        if (!stored)
            continue;
        it->hasStoredTotal = true;
        it->storedTotal = MoneySum::fromUnitTexts(stored->value("units").toObject());
        windowed << it.key();
        windowStart = std::min(windowStart, it->from);
    }
    // Endpoints without a kept total keep the smallest qint64 as windowStart, so take() accepts
    // all of their records.
    for (const QString &id : std::as_const(windowed))
        m_endpoints[id].windowStart = windowStart;

    if (!windowed.isEmpty()) {
        for (const QJsonObject &record : StoreScan::all(m_transaction, m_domain, LedgerCollection,
                                                        windowCondition(windowed, windowStart)))
            take(record);
    }
    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it) {
        if (it->hasStoredTotal)
            continue;
        // A record already taken from the window scan is not parsed again (see take).
        for (const QJsonObject &record :
             StoreScan::byId(m_transaction, m_domain, LedgerCollection, history, it.key()))
            take(record);
    }

    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it) {
        MoneySum loaded;
        // The scans skip archived records, so `loaded` sums the live records of the window only.
        for (const QString &id : std::as_const(it->ids)) {
            const Entry &entry = m_records[id];
            loaded.add(entry.currency, entry.delta(it.key()));
        }
        if (!it->hasStoredTotal)
            it->storedTotal = loaded; // the whole history was read
        // For example, a kept TRY total of 1000000 units and a window summing to 200000 give a
        // `before` of 800000. Read from the whole history, `before` is 0.
        it->before = it->storedTotal - loaded;
    }
}

void RunningBalances::take(const QJsonObject &record)
{
    const QString id = record.value("_id").toString();
    auto entry = m_records.find(id);
    // The first Entry for an "_id" is kept, so a record met by two scans is parsed once. update()
    // inserts its own Entry first, so here it only adds the id to the endpoints.
    if (entry == m_records.end())
        entry = m_records.insert(id, Entry(record));
    for (const QString &side : {entry->from, entry->to}) {
        auto endpoint = m_endpoints.find(side);
        // A record is added to an endpoint only when it is touched and the record lies in that
        // endpoint's window; older records are already counted in `before`.
        if (endpoint != m_endpoints.end() && entry->date >= endpoint->windowStart)
            endpoint->ids.insert(id);
    }
}

void RunningBalances::update(const QJsonObject &record)
{
    // Replaces any earlier Entry, so an archived record now reads as archived. It stays in the
    // endpoint's ids, but recomputeEndpoint() skips it.
    m_records.insert(record.value("_id").toString(), Entry(record));
    take(record);
}

QStringList RunningBalances::recompute()
{
    QSet<QString> changed;
    for (auto it = m_endpoints.begin(); it != m_endpoints.end(); ++it) {
        recomputeEndpoint(it.key(), *it, changed);
        // A total is written when none was kept yet or when it differs; an unchanged total costs
        // no write.
        if (!it->hasStoredTotal || !(it->total == it->storedTotal)) {
            m_transaction.put({m_domain, TotalsCollection, it.key()},
                              {{"endpoint", it.key()}, {"units", it->total.toUnitTexts()}});
        }
    }
    const QStringList ids = changed.values();
    for (const QString &id : ids) {
        Entry &entry = m_records[id];
        // Only the balance members are rewritten and "_rev" is kept; the text as stored is saved
        // for text().
        entry.text =
            m_transaction.rewrite({m_domain, LedgerCollection, entry.key}, entry.record, BalanceMembers);
    }
    return ids;
}

QByteArray RunningBalances::text(const QString &id) const
{
    // The id must be one that was read or updated here.
    const Entry &entry = *m_records.constFind(id);
    // Records that were not rewritten are serialized from their current version.
    return entry.text.isNull() ? QJsonDocument(entry.record).toJson(QJsonDocument::Compact) : entry.text;
}

void RunningBalances::recomputeEndpoint(const QString &id, Endpoint &endpoint, QSet<QString> &changed)
{
    QList<Entry *> order;
    order.reserve(endpoint.ids.size());
    for (const QString &recordId : std::as_const(endpoint.ids)) {
        Entry &entry = m_records[recordId];
        if (!entry.archived)
            order.append(&entry);
    }
    // The key breaks ties of date and "created_at", so the order is total and the same on every
    // run.
    std::sort(order.begin(), order.end(), [](const Entry *a, const Entry *b) {
        return std::tie(a->date, a->createdAt, a->key) < std::tie(b->date, b->createdAt, b->key);
    });

    MoneySum running = endpoint.before;
    for (Entry *entry : std::as_const(order)) {
        running.add(entry->currency, entry->delta(id));
        // The balance written is the running sum of the entry's own currency only.
        const double balance = MoneySum::fromUnits(running.units(entry->currency));
        bool recordChanged = false;
        // A record from an endpoint to itself gets the same balance on both sides.
        if (entry->from == id)
            recordChanged |= setBalance(entry->record, QStringLiteral("from_balance"), balance);
        if (entry->to == id)
            recordChanged |= setBalance(entry->record, QStringLiteral("to_balance"), balance);
        if (recordChanged)
            changed.insert(entry->record.value("_id").toString());
    }
    endpoint.total = running;
}
