#include "ledger/ledger_index.h"

#include "ledger/ledger_collection.h"
#include "protocol/request_context.h"
#include "store/domain_lock.h"
#include "store/record_store.h"
#include "store/store_scan.h"

#include <algorithm>
#include <QDate>
#include <QJsonArray>
#include <utility>

namespace {

const QString TotalsCollection = QStringLiteral("ledger_totals");
const QString MonthsCollection = QStringLiteral("ledger_months");
const QString DaysCollection = QStringLiteral("ledger_days");
// The key of the write count among the totals; endpoints are "_id"s, which hold a "/".
const QString SequenceKey = QStringLiteral("sequence");
constexpr qint64 DayMs = 24 * 60 * 60 * 1000;

// A sum as integer texts of its non-zero currencies (units beyond 2^53 stay exact).
QJsonObject unitTexts(const MoneySum &sum)
{
    QJsonObject texts;
    for (const QString &currency : MoneySum::currencies()) {
        if (const qint64 units = sum.units(currency))
            texts.insert(currency, QString::number(units));
    }
    return texts;
}

// {"<period>": {currency: units text}} as periods, leaving out the empty ones.
QJsonObject periodTexts(const QMap<qint64, MoneySum> &periods)
{
    QJsonObject texts;
    for (auto it = periods.begin(); it != periods.end(); ++it) {
        const QJsonObject sum = unitTexts(*it);
        if (!sum.isEmpty())
            texts.insert(QString::number(it.key()), sum);
    }
    return texts;
}

QMap<qint64, MoneySum> periodsFrom(const QJsonObject &texts)
{
    QMap<qint64, MoneySum> periods;
    for (auto it = texts.begin(); it != texts.end(); ++it)
        periods.insert(it.key().toLongLong(), MoneySum::fromUnitTexts(it->toObject()));
    return periods;
}

} // namespace

bool LedgerIndex::DayEntry::operator<(const DayEntry &other) const
{
    return std::tie(date, createdAt, key) < std::tie(other.date, other.createdAt, other.key);
}

LedgerIndex::LedgerIndex(StoreTransaction &transaction, QString domain)
    : m_transaction(transaction), m_domain(std::move(domain))
{}

QString LedgerIndex::currencyOf(const QJsonObject &entry)
{
    const QString currency = entry.value("currency").toString();
    return currency.isEmpty() ? QStringLiteral("TRY") : currency;
}

qint64 LedgerIndex::delta(const QJsonObject &entry, const QString &endpoint)
{
    const qint64 units = MoneySum::toUnits(entry.value("value")).value_or(0);
    return (entry.value("_to").toString() == endpoint ? units : 0) -
           (entry.value("_from").toString() == endpoint ? units : 0);
}

qint64 LedgerIndex::dayOf(qint64 date)
{
    return date >= 0 ? date / DayMs : -((-date + DayMs - 1) / DayMs);
}

qint64 LedgerIndex::monthOf(qint64 day)
{
    const QDate date = QDate(1970, 1, 1).addDays(day);
    return qint64(date.year()) * 12 + date.month() - 1;
}

QString LedgerIndex::monthKey(const QString &endpoint, qint64 month)
{
    return endpoint + u'|' + QString::number(month);
}

QString LedgerIndex::dayKey(const QString &endpoint, qint64 day)
{
    return endpoint + u'|' + QString::number(day);
}

LedgerIndex::DayEntry LedgerIndex::dayEntry(const QJsonObject &entry, const QString &endpoint)
{
    return {entry.value("date").toInteger(), entry.value("created_at").toInteger(),
            entry.value("_key").toString(), currencyOf(entry), delta(entry, endpoint)};
}

void LedgerIndex::prepare(const QList<QJsonObject> &entries, Mode mode)
{
    // Each record to read once, in the order first needed.
    const auto collect = [](QStringList &keys, QSet<QString> &seen, const QString &key) {
        if (!seen.contains(key)) {
            seen.insert(key);
            keys << key;
        }
    };
    QStringList endpoints;
    QSet<QString> seen;
    for (const QJsonObject &entry : entries) {
        for (const char *side : {"_from", "_to"}) {
            const QString endpoint = entry.value(side).toString();
            if (!m_totals.contains(endpoint))
                collect(endpoints, seen, endpoint);
        }
    }
    loadTotals(endpoints);
    if (mode == Build) {
        for (const QString &endpoint : std::as_const(endpoints)) {
            if (!m_totals.value(endpoint).indexed)
                build(endpoint);
        }
    }

    QStringList months, days;
    QSet<QString> seenMonths, seenDays;
    for (const QJsonObject &entry : entries) {
        const qint64 day = dayOf(entry.value("date").toInteger());
        for (const char *side : {"_from", "_to"}) {
            const QString endpoint = entry.value(side).toString();
            if (!m_totals.value(endpoint).indexed)
                continue;
            const QString month = monthKey(endpoint, monthOf(day));
            if (!m_months.contains(month))
                collect(months, seenMonths, month);
            const QString dayRecord = dayKey(endpoint, day);
            if (!m_days.contains(dayRecord))
                collect(days, seenDays, dayRecord);
        }
    }
    loadMonths(months);
    loadDays(days);
}

void LedgerIndex::loadTotals(const QStringList &endpoints)
{
    if (endpoints.isEmpty())
        return;
    // The write count comes with the first totals, in the same read.
    QStringList keys = endpoints;
    if (!m_sequenceRead)
        keys << SequenceKey;
    const QHash<QString, QJsonObject> stored = m_transaction.getMany(m_domain, TotalsCollection, keys);
    if (!std::exchange(m_sequenceRead, true))
        m_sequence = stored.value(SequenceKey).value("value").toInteger();
    for (const QString &endpoint : endpoints) {
        Totals &totals = m_totals[endpoint];
        const QJsonObject record = stored.value(endpoint);
        // A total kept before the months were (no "months" member) is built anew by the next write.
        totals.indexed = record.contains("months");
        if (!totals.indexed)
            continue;
        totals.total = MoneySum::fromUnitTexts(record.value("units").toObject());
        totals.months = periodsFrom(record.value("months").toObject());
    }
}

void LedgerIndex::loadMonths(const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    const QHash<QString, QJsonObject> stored = m_transaction.getMany(m_domain, MonthsCollection, keys);
    for (const QString &key : keys)
        m_months[key].days = periodsFrom(stored.value(key).value("days").toObject());
}

void LedgerIndex::loadDays(const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    const QHash<QString, QJsonObject> stored = m_transaction.getMany(m_domain, DaysCollection, keys);
    for (const QString &key : keys) {
        Day &day = m_days[key];
        const QJsonArray entries = stored.value(key).value("entries").toArray();
        day.entries.reserve(entries.size());
        for (const QJsonValue &value : entries) {
            const QJsonArray e = value.toArray();
            day.entries.append({e.at(0).toInteger(), e.at(1).toInteger(), e.at(2).toString(),
                                e.at(3).toString(), e.at(4).toInteger()});
        }
    }
}

void LedgerIndex::build(const QString &endpoint)
{
    static const QString history =
        QStringLiteral("(r._from == @id OR r._to == @id) AND (r.archived != true)");
    Totals &totals = m_totals[endpoint];
    totals = Totals();
    totals.indexed = true;
    m_changedTotals.insert(endpoint);
    // Every day and month of the endpoint is known from here on: none is read from the store.
    QList<DayEntry> entries;
    for (const QJsonObject &entry :
         StoreScan::byId(m_transaction, m_domain, LedgerCollection, history, endpoint))
        entries.append(dayEntry(entry, endpoint));
    std::sort(entries.begin(), entries.end());
    for (const DayEntry &entry : std::as_const(entries)) {
        const qint64 day = dayOf(entry.date);
        m_months.insert(monthKey(endpoint, monthOf(day)), {});
        m_days.insert(dayKey(endpoint, day), {});
    }
    for (const DayEntry &entry : std::as_const(entries))
        count(entry, endpoint, 1);
}

void LedgerIndex::count(const DayEntry &entry, const QString &endpoint, int sign)
{
    Totals &totals = m_totals[endpoint];
    const qint64 day = dayOf(entry.date);
    const qint64 month = monthOf(day);
    const qint64 units = sign * entry.units;
    totals.total.add(entry.currency, units);
    totals.months[month].add(entry.currency, units);
    const QString monthRecord = monthKey(endpoint, month);
    m_months[monthRecord].days[day].add(entry.currency, units);
    const QString dayRecord = dayKey(endpoint, day);
    QList<DayEntry> &entries = m_days[dayRecord].entries;
    const auto at = std::lower_bound(entries.begin(), entries.end(), entry);
    if (sign > 0)
        entries.insert(at, entry);
    else if (at != entries.end() && at->key == entry.key)
        entries.erase(at);
    m_changedTotals.insert(endpoint);
    m_changedMonths.insert(monthRecord);
    m_changedDays.insert(dayRecord);
}

void LedgerIndex::add(const QJsonObject &entry)
{
    for (const char *side : {"_from", "_to"}) {
        const QString endpoint = entry.value(side).toString();
        count(dayEntry(entry, endpoint), endpoint, 1);
    }
}

void LedgerIndex::remove(const QJsonObject &entry)
{
    for (const char *side : {"_from", "_to"}) {
        const QString endpoint = entry.value(side).toString();
        count(dayEntry(entry, endpoint), endpoint, -1);
    }
}

std::optional<qint64> LedgerIndex::balanceAfter(const QJsonObject &entry, const QString &endpoint)
{
    const auto totals = m_totals.constFind(endpoint);
    if (totals == m_totals.constEnd() || !totals->indexed)
        return std::nullopt;
    const DayEntry self = dayEntry(entry, endpoint);
    const qint64 day = dayOf(self.date);
    const qint64 month = monthOf(day);
    qint64 balance = 0;
    for (auto it = totals->months.begin(); it != totals->months.end() && it.key() < month; ++it)
        balance = MoneySum::plus(balance, it->units(self.currency));
    const Month &days = m_months[monthKey(endpoint, month)];
    for (auto it = days.days.begin(); it != days.days.end() && it.key() < day; ++it)
        balance = MoneySum::plus(balance, it->units(self.currency));
    // Up to and including the entry: an entry no longer counted (archived meanwhile) ends where
    // it stood.
    for (const DayEntry &other : std::as_const(m_days[dayKey(endpoint, day)].entries)) {
        if (self < other)
            break;
        if (other.currency == self.currency)
            balance = MoneySum::plus(balance, other.units);
    }
    return balance;
}

void LedgerIndex::fill(QJsonObject &entry)
{
    if (entry.value("archived").toBool())
        return;
    entry.insert("ledger_seq", m_sequence);
    for (const auto &[side, member] : {std::pair{"_from", "from_balance"}, std::pair{"_to", "to_balance"}}) {
        if (const std::optional<qint64> balance = balanceAfter(entry, entry.value(side).toString()))
            entry.insert(QLatin1String(member), MoneySum::fromUnits(*balance));
    }
}

void LedgerIndex::save()
{
    if (m_changedTotals.isEmpty() && m_changedMonths.isEmpty() && m_changedDays.isEmpty())
        return;
    m_transaction.put({m_domain, TotalsCollection, SequenceKey}, {{"value", ++m_sequence}});
    for (const QString &endpoint : std::as_const(m_changedTotals)) {
        const Totals &totals = m_totals[endpoint];
        m_transaction.put({m_domain, TotalsCollection, endpoint}, {{"endpoint", endpoint},
                                                                   {"units", totals.total.toUnitTexts()},
                                                                   {"months", periodTexts(totals.months)}});
    }
    for (const QString &key : std::as_const(m_changedMonths))
        m_transaction.put({m_domain, MonthsCollection, key}, {{"days", periodTexts(m_months[key].days)}});
    for (const QString &key : std::as_const(m_changedDays)) {
        QJsonArray entries;
        for (const DayEntry &e : std::as_const(m_days[key].entries))
            entries.append(QJsonArray{e.date, e.createdAt, e.key, e.currency, e.units});
        m_transaction.put({m_domain, DaysCollection, key}, {{"entries", entries}});
    }
    m_changedTotals.clear();
    m_changedMonths.clear();
    m_changedDays.clear();
}

MoneySum LedgerIndex::total(const QString &endpoint) const
{
    return m_totals.value(endpoint).total;
}

void LedgerIndex::completeRead(RequestContext &ctx, QList<QJsonObject> &entries)
{
    if (entries.isEmpty())
        return;
    // What is read here is what the last balance-changing write committed, not half of one that
    // commits meanwhile (each statement would otherwise see what was committed before it began).
    DomainLock::share(ctx.transaction(), ctx.domain());
    LedgerIndex index(ctx.transaction(), ctx.domain());
    QList<QJsonObject> live;
    for (const QJsonObject &entry : std::as_const(entries)) {
        if (!entry.value("archived").toBool())
            live.append(entry);
    }
    index.prepare(live, Read);
    for (QJsonObject &entry : entries)
        index.fill(entry);
}
