#include "ledger/ledger_index.h"

#include "ledger/ledger_collection.h"
#include "ledger/ledger_read_cache.h"
#include "ledger/ledger_upgrade.h"
#include "protocol/request_context.h"
#include "random_key.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/record_store.h"

#include <algorithm>
#include <limits>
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
// The months of one span of the totals: a century.
constexpr qint64 CenturyMonths = 1200;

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

// One of the five currency codes as their one shared text (not on the heap), so that the entries
// kept hold no copy of it each; any other as it stands.
QString sharedCurrency(const QString &code)
{
    const qsizetype index = MoneySum::indexOf(code);
    return index >= 0 ? MoneySum::currencies().at(index) : code;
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

LedgerIndex::LedgerIndex(StoreTransaction &transaction, QString domain, qint64 maxRecordBytes)
    : m_transaction(transaction), m_domain(std::move(domain)),
      // An entry takes at most about 100 bytes of a record's text ([date, "created_at", key,
      // currency, units]): a part holds less than half of what a record may.
      m_partEntries(qsizetype(std::max<qint64>(8, maxRecordBytes / 256)))
{}

QString LedgerIndex::currencyOf(const QJsonObject &entry)
{
    const QString currency = entry.value(QLatin1String("currency")).toString();
    return currency.isEmpty() ? MoneySum::currencies().first() : sharedCurrency(currency);
}

qint64 LedgerIndex::delta(const QJsonObject &entry, const QString &endpoint)
{
    const qint64 units = MoneySum::toUnits(entry.value(QLatin1String("value"))).value_or(0);
    return (entry.value(QLatin1String("_to")).toString() == endpoint ? units : 0) -
           (entry.value(QLatin1String("_from")).toString() == endpoint ? units : 0);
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

qint64 LedgerIndex::centuryOf(qint64 month)
{
    return month >= 0 ? month / CenturyMonths : -((-month + CenturyMonths - 1) / CenturyMonths);
}

QString LedgerIndex::spanKey(const QString &endpoint, qint64 century)
{
    return endpoint + u'|' + QString::number(century);
}

QString LedgerIndex::endpointOf(const QString &key)
{
    return key.left(key.lastIndexOf(u'|'));
}

QString LedgerIndex::dayKey(const QString &endpoint, qint64 day)
{
    return endpoint + u'|' + QString::number(day);
}

LedgerIndex::DayEntry LedgerIndex::dayEntry(const QJsonObject &entry, const QString &endpoint)
{
    return {entry.value(QLatin1String("date")).toInteger(),
            entry.value(QLatin1String("created_at")).toInteger(),
            entry.value(QLatin1String("_key")).toString(), currencyOf(entry), delta(entry, endpoint)};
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
    // Each entry's endpoints with its day and month, worked out once (a page has a thousand).
    struct Side
    {
        QString endpoint;
        qint64 day = 0;
        qint64 month = 0;
    };
    QList<Side> sides;
    sides.reserve(2 * entries.size());
    qint64 lastDay = 0, lastMonth = 0; // entries of one day often follow each other
    for (const QJsonObject &entry : entries) {
        const qint64 day = dayOf(entry.value(QLatin1String("date")).toInteger());
        const qint64 month = sides.isEmpty() || day != lastDay ? monthOf(day) : lastMonth;
        lastDay = day;
        lastMonth = month;
        for (const char *side : {"_from", "_to"})
            sides.append({entry.value(QLatin1String(side)).toString(), day, month});
    }
    QStringList endpoints, spans;
    QSet<QString> seen, seenSpans;
    for (const Side &side : std::as_const(sides)) {
        if (!m_totals.contains(side.endpoint))
            collect(endpoints, seen, side.endpoint);
        const QString span = spanKey(side.endpoint, centuryOf(side.month));
        if (!m_spans.contains(span))
            collect(spans, seenSpans, span);
    }
    const QSet<QString> earlier = loadTotals(endpoints, spans);
    if (!earlier.isEmpty() && m_onEarlier)
        m_onEarlier(QStringList(earlier.begin(), earlier.end()));
    if (mode == Build) {
        // Records without a stamp are built anew rather than counted into: the upgrade may be
        // writing the months of its own build of the endpoint over them (writeMonths()), and once
        // a write has built it, it leaves it so.
        QStringList unstamped;
        for (const QString &endpoint : std::as_const(endpoints)) {
            if (!m_totals.value(endpoint).stamped)
                unstamped << endpoint;
        }
        build(unstamped);
    }

    // The months first: only those that keep their entries in days need those read.
    QStringList months, days;
    QSet<QString> seenMonths, seenDays;
    for (const Side &side : std::as_const(sides)) {
        if (!isIndexed(side.endpoint))
            continue;
        const QString month = monthKey(side.endpoint, side.month);
        if (!m_months.contains(month))
            collect(months, seenMonths, month);
    }
    loadMonths(months);
    for (const Side &side : std::as_const(sides)) {
        if (!isIndexed(side.endpoint))
            continue;
        const auto month = m_months.constFind(monthKey(side.endpoint, side.month));
        const bool inDays = month != m_months.constEnd() && !month->holdsEntries;
        const QString dayRecord = dayKey(side.endpoint, side.day);
        if (inDays && !m_days.contains(dayRecord))
            collect(days, seenDays, dayRecord);
    }
    loadDays(days);
}

QSet<QString> LedgerIndex::loadTotals(const QStringList &endpoints, const QStringList &spans)
{
    QSet<QString> earlier;
    if (endpoints.isEmpty() && spans.isEmpty())
        return earlier;
    // The write count and the spans come with the totals, in the same read.
    QStringList keys = endpoints + spans;
    if (!m_sequenceRead)
        keys << SequenceKey;
    const QHash<QString, QJsonObject> stored = m_transaction.getMany(m_domain, TotalsCollection, keys);
    if (!std::exchange(m_sequenceRead, true))
        m_sequence = stored.value(SequenceKey).value("value").toInteger();
    for (const QString &endpoint : endpoints) {
        m_monthEnds.remove(endpoint);
        Totals &totals = m_totals[endpoint];
        const auto record = stored.constFind(endpoint);
        // A total kept before the months were (no "months" member) is built anew. One kept before
        // the records carried stamps (none, or the empty one that writes of an earlier build gave
        // such totals) counts for reads, with its month records of any stamp: the start's upgrade
        // and the first write that changes it build it anew.
        totals.indexed =
            record != stored.constEnd() && (record->contains("spans") || record->contains("months"));
        totals.stamped = totals.indexed && !record->value("build").toString().isEmpty();
        if (!totals.stamped && record != stored.constEnd())
            earlier.insert(endpoint);
        if (!totals.indexed)
            continue;
        totals.build = record->value("build").toString();
        totals.total = MoneySum::fromUnitTexts(record->value("units").toObject());
        if (record->contains("spans")) {
            totals.spans = periodsFrom(record->value("spans").toObject());
            continue;
        }
        // Kept before the totals had spans: all of its months in the total's record.
        const QMap<qint64, MoneySum> months = periodsFrom(record->value("months").toObject());
        for (auto it = months.begin(); it != months.end(); ++it) {
            const qint64 century = centuryOf(it.key());
            for (const QString &currency : MoneySum::currencies()) {
                totals.spans[century].add(currency, it->units(currency));
                m_spans[spanKey(endpoint, century)].months[it.key()].add(currency, it->units(currency));
            }
        }
        totals.monthsInTotal = true;
    }
    for (const QString &key : spans) {
        const Totals &totals = m_totals.value(endpointOf(key));
        if (!totals.indexed || totals.monthsInTotal || m_spans.contains(key))
            continue;
        const auto record = stored.constFind(key);
        m_monthEnds.remove(endpointOf(key));
        Span &span = m_spans[key];
        if (record != stored.constEnd() && record->value("build").toString() == totals.build)
            span.months = periodsFrom(record->value("months").toObject());
    }
    return earlier;
}

void LedgerIndex::loadMonths(const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    const QHash<QString, QByteArray> stored = m_transaction.getManyTexts(m_domain, MonthsCollection, keys);
    for (const QString &key : keys) {
        m_monthEnds.remove(endpointOf(key));
        Month &month = m_months[key];
        const auto text = stored.constFind(key);
        if (text == stored.constEnd())
            continue; // none yet: it starts keeping its entries
        KeptRecord record = KeptRecord::read(*text);
        // One left from an earlier build starts anew too. Under a total without a stamp, a month
        // may hold what the upgrade has written of its build so far (writeMonths()): the same sums
        // in another form, since a write that changes the endpoint's entries builds it anew.
        const Totals &totals = m_totals.value(endpointOf(key));
        if (totals.stamped && record.build != totals.build)
            continue;
        month.holdsEntries = record.entries || record.json.contains("entries");
        if (month.holdsEntries)
            month.entries = record.takeEntries();
        else
            month.days = periodsFrom(record.json.value("days").toObject());
        for (const QJsonValue &day : record.json.value("unbuilt").toArray())
            month.unbuilt.insert(day.toInteger());
    }
}

void LedgerIndex::loadDays(const QStringList &keys)
{
    if (keys.isEmpty())
        return;
    const QHash<QString, QByteArray> stored = m_transaction.getManyTexts(m_domain, DaysCollection, keys);
    QStringList partKeys;
    for (const QString &key : keys) {
        const QString endpoint = endpointOf(key);
        const auto text = stored.constFind(key);
        Day &day = m_days[key];
        if (text != stored.constEnd()) {
            KeptRecord record = KeptRecord::read(*text);
            if (record.build == m_totals.value(endpoint).build) {
                if (!record.json.contains("parts")) {
                    day.parts.first().entries = record.takeEntries();
                    continue;
                }
                day.parts.clear();
                for (const QJsonValue &id : record.json.value("parts").toArray()) {
                    day.parts.append({id.toString(), {}});
                    partKeys << key + u'|' + id.toString();
                }
                continue;
            }
        }
        const qint64 number = key.mid(endpoint.size() + 1).toLongLong();
        if (m_months.value(monthKey(endpoint, monthOf(number))).unbuilt.contains(number))
            day = Day::of(entriesOfDay(endpoint, number), m_partEntries);
    }
    if (partKeys.isEmpty())
        return;
    const QHash<QString, QByteArray> parts = m_transaction.getManyTexts(m_domain, DaysCollection, partKeys);
    for (const QString &key : keys) {
        for (Day::Part &part : m_days[key].parts) {
            if (!part.id.isEmpty())
                part.entries = KeptRecord::read(parts.value(key + u'|' + part.id)).takeEntries();
        }
    }
}

LedgerIndex::Day LedgerIndex::Day::of(Entries entries, qsizetype partEntries)
{
    Day day;
    if (entries.size() <= partEntries) {
        day.parts.first().entries = std::move(entries);
        return day;
    }
    day.parts.clear();
    for (qsizetype from = (entries.size() - 1) / partEntries * partEntries; from >= 0; from -= partEntries)
        day.parts.prepend({{}, entries.takeFrom(from)});
    for (qsizetype i = 0; i < day.parts.size(); ++i) {
        day.parts[i].id = QString::number(i + 1);
        day.changedParts.insert(day.parts[i].id);
    }
    return day;
}

qsizetype LedgerIndex::Day::partOf(const DayEntry &entry) const
{
    // The first part whose last entry is not before it (the last part for one after them all).
    for (qsizetype i = 0; i < parts.size() - 1; ++i) {
        const QList<DayEntry> &list = parts.at(i).entries.list();
        if (!list.isEmpty() && !(list.last() < entry))
            return i;
    }
    return parts.size() - 1;
}

QString LedgerIndex::Day::nextId() const
{
    qint64 last = 0;
    for (const Part &part : parts)
        last = std::max(last, part.id.toLongLong());
    return QString::number(last + 1);
}

void LedgerIndex::Day::change(const DayEntry &entry, int sign, qsizetype partEntries)
{
    if (!isSplit()) {
        parts.first().entries.change(entry, sign);
        if (parts.first().entries.size() > partEntries)
            *this = of(std::move(parts.first().entries), partEntries);
        return;
    }
    const qsizetype at = partOf(entry);
    Part &part = parts[at];
    part.entries.change(entry, sign);
    changedParts.insert(part.id);
    if (part.entries.size() > partEntries) {
        Part second{nextId(), part.entries.takeFrom(part.entries.size() / 2)};
        changedParts.insert(second.id);
        parts.insert(at + 1, std::move(second));
    } else if (part.entries.size() == 0 && parts.size() > 1) {
        changedParts.remove(part.id);
        parts.removeAt(at);
    }
}

bool LedgerIndex::Day::summed() const
{
    return std::all_of(parts.begin(), parts.end(), [](const Part &part) { return part.entries.summed(); });
}

void LedgerIndex::Day::sum()
{
    for (Part &part : parts) {
        if (!part.entries.summed())
            part.entries.sum();
    }
}

qint64 LedgerIndex::Day::sumThrough(const DayEntry &entry) const
{
    const qsizetype at = partOf(entry);
    qint64 sum = 0;
    for (qsizetype i = 0; i < at; ++i)
        sum = MoneySum::plus(sum, parts[i].entries.total(entry.currency));
    return MoneySum::plus(sum, parts[at].entries.sumThrough(entry));
}

LedgerIndex::Entries LedgerIndex::entriesOfDay(const QString &endpoint, qint64 day)
{
    QList<DayEntry> list;
    for (const bool to : {false, true}) {
        for (const QJsonObject &entry :
             m_transaction.ledgerEntriesOf(m_domain, to, endpoint, day * DayMs, (day + 1) * DayMs))
            list.append(dayEntry(entry, endpoint));
    }
    return Entries::fromList(std::move(list));
}

LedgerIndex::Entries LedgerIndex::Entries::fromStored(const QJsonArray &stored)
{
    QList<DayEntry> list;
    list.reserve(stored.size());
    for (const QJsonValue &value : stored) {
        const QJsonArray e = value.toArray();
        list.append({e.at(0).toInteger(), e.at(1).toInteger(), e.at(2).toString(),
                     sharedCurrency(e.at(3).toString()), e.at(4).toInteger()});
    }
    return fromOrdered(std::move(list));
}

LedgerIndex::Entries LedgerIndex::Entries::fromOrdered(QList<DayEntry> list)
{
    Entries entries;
    entries.setList(std::move(list));
    entries.sum();
    return entries;
}

LedgerIndex::Entries LedgerIndex::Entries::fromList(QList<DayEntry> list)
{
    std::sort(list.begin(), list.end());
    return fromOrdered(std::move(list));
}

void LedgerIndex::Entries::setList(QList<DayEntry> list)
{
    m_list = std::move(list);
    m_textBytes = 0;
    for (const DayEntry &entry : std::as_const(m_list))
        m_textBytes += textBytes(entry);
}

LedgerIndex::Entries LedgerIndex::Entries::takeFrom(qsizetype at)
{
    Entries rest;
    rest.setList(m_list.mid(at));
    m_list.resize(at);
    m_textBytes -= rest.m_textBytes;
    dropSums();
    rest.dropSums();
    return rest;
}

void LedgerIndex::Entries::dropSums()
{
    m_sums.clear();
    m_summed = isShort();
}

void LedgerIndex::Entries::sum()
{
    m_sums.clear();
    m_summed = true;
    if (isShort())
        return; // added up where they stand
    for (qsizetype i = 0; i < m_list.size(); ++i) {
        QList<qint64> &before = m_sums[m_list[i].currency];
        // A currency first met here had nothing before this position.
        before.resize(i + 1, before.isEmpty() ? 0 : before.last());
        before.append(MoneySum::plus(before.last(), m_list[i].units));
    }
}

const QList<qint64> &LedgerIndex::Entries::sumsOf(const QString &currency) const
{
    Q_ASSERT(m_summed);
    static const QList<qint64> none;
    const auto it = m_sums.constFind(currency);
    return it == m_sums.constEnd() ? none : *it;
}

qint64 LedgerIndex::Entries::total(const QString &currency) const
{
    if (isShort()) {
        qint64 sum = 0;
        for (const DayEntry &e : m_list) {
            if (e.currency == currency)
                sum = MoneySum::plus(sum, e.units);
        }
        return sum;
    }
    const QList<qint64> &before = sumsOf(currency);
    return before.isEmpty() ? 0 : before.last();
}

void LedgerIndex::Entries::change(const DayEntry &entry, int sign)
{
    const auto at = std::lower_bound(m_list.begin(), m_list.end(), entry);
    if (sign > 0) {
        m_list.insert(at, entry);
        m_textBytes += textBytes(entry);
    } else if (at != m_list.end() && at->key == entry.key) {
        m_textBytes -= textBytes(*at);
        m_list.erase(at);
    }
    dropSums();
}

qint64 LedgerIndex::Entries::sumThrough(const DayEntry &entry) const
{
    if (isShort()) {
        // A month's few entries are added up where they stand, without the sums of every position.
        qint64 sum = 0;
        for (auto it = m_list.cbegin(); it != m_list.cend() && !(entry < *it); ++it) {
            if (it->currency == entry.currency)
                sum = MoneySum::plus(sum, it->units);
        }
        return sum;
    }
    const QList<qint64> &before = sumsOf(entry.currency);
    if (before.isEmpty())
        return 0; // none of its currency
    const qsizetype through = std::upper_bound(m_list.begin(), m_list.end(), entry) - m_list.begin();
    return before.value(through, before.last());
}

void LedgerIndex::build(const QStringList &endpoints)
{
    if (endpoints.isEmpty())
        return;
    // Their sums in one read (a new crew's first write names a thousand employees).
    const QList<LedgerDaySum> sums = m_transaction.ledgerDaySums(
        m_domain, endpoints, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    QHash<QString, QList<LedgerDaySum>> byEndpoint;
    for (const LedgerDaySum &sum : sums)
        byEndpoint[sum.endpoint].append(sum);
    for (const QString &endpoint : endpoints)
        installSums(endpoint, byEndpoint.value(endpoint), RandomKey::make(),
                    std::numeric_limits<qint64>::min());
}

void LedgerIndex::installSums(const QString &endpoint, const QList<LedgerDaySum> &sums, const QString &build,
                              qint64 monthsFrom)
{
    m_rebuilt = true;
    m_monthEnds.remove(endpoint);
    Totals &totals = m_totals[endpoint];
    totals = Totals();
    totals.indexed = true;
    totals.stamped = true;
    totals.build = build;
    m_changedTotals.insert(endpoint);
    // Each month with entries is made here, kept in days; none is read from the store.
    for (const LedgerDaySum &sum : sums) {
        if (!MoneySum::isCurrency(sum.currency))
            continue; // never stored by a writer
        const qint64 month = monthOf(sum.day);
        totals.total.add(sum.currency, sum.units);
        totals.spans[centuryOf(month)].add(sum.currency, sum.units);
        const QString span = spanKey(endpoint, centuryOf(month));
        if (!m_changedSpans.contains(span)) {
            m_spans[span] = Span();
            m_changedSpans.insert(span);
        }
        m_spans[span].months[month].add(sum.currency, sum.units);
        if (month < monthsFrom)
            continue; // its record is written
        const QString key = monthKey(endpoint, month);
        Month &held = m_months[key];
        if (!m_changedMonths.contains(key)) {
            held = Month();
            held.holdsEntries = false;
            m_changedMonths.insert(key);
        }
        addToMonth(held, sum);
    }
}

void LedgerIndex::addToMonth(Month &month, const LedgerDaySum &sum)
{
    month.days[sum.day].add(sum.currency, sum.units);
    if (sum.entries > 0)
        month.unbuilt.insert(sum.day);
}

void LedgerIndex::writeMonths(const QString &endpoint, const QList<LedgerDaySum> &sums, const QString &build)
{
    QHash<qint64, Month> months;
    for (const LedgerDaySum &sum : sums) {
        if (!MoneySum::isCurrency(sum.currency))
            continue; // as installSums()
        auto held = months.find(monthOf(sum.day));
        if (held == months.end()) {
            held = months.insert(monthOf(sum.day), Month());
            held->holdsEntries = false;
        }
        addToMonth(*held, sum);
    }
    for (auto it = months.cbegin(); it != months.cend(); ++it)
        putMonth(monthKey(endpoint, it.key()), *it, build);
}

QStringList LedgerIndex::unbuilt(const QStringList &endpoints)
{
    QStringList unread;
    for (const QString &endpoint : endpoints) {
        if (!m_totals.contains(endpoint))
            unread << endpoint;
    }
    loadTotals(unread);
    QStringList result;
    for (const QString &endpoint : endpoints) {
        if (!m_totals.value(endpoint).stamped)
            result << endpoint;
    }
    return result;
}

qint64 LedgerIndex::readSequence()
{
    if (!std::exchange(m_sequenceRead, true))
        m_sequence = m_transaction.get({m_domain, TotalsCollection, SequenceKey})
                         .value_or(QJsonObject())
                         .value("value")
                         .toInteger();
    return m_sequence;
}

LedgerIndex::Install LedgerIndex::install(const QString &endpoint, const QList<LedgerDaySum> &sums,
                                          const QString &build, qint64 monthsFrom)
{
    if (unbuilt({endpoint}).isEmpty())
        return Install::BuiltAlready;
    installSums(endpoint, sums, build, monthsFrom);
    return Install::Done;
}

void LedgerIndex::count(const DayEntry &entry, const QString &endpoint, int sign)
{
    Totals &totals = m_totals[endpoint];
    const qint64 day = dayOf(entry.date);
    const qint64 month = monthOf(day);
    const qint64 units = sign * entry.units;
    countMoved(entry, endpoint);
    m_monthEnds.remove(endpoint);
    totals.total.add(entry.currency, units);
    const qint64 century = centuryOf(month);
    totals.spans[century].add(entry.currency, units);
    const QString span = spanKey(endpoint, century);
    m_spans[span].months[month].add(entry.currency, units);
    m_changedSpans.insert(span);
    if (std::exchange(totals.monthsInTotal, false)) {
        for (auto it = totals.spans.begin(); it != totals.spans.end(); ++it)
            m_changedSpans.insert(spanKey(endpoint, it.key()));
    }
    const QString monthRecord = monthKey(endpoint, month);
    Month &held = m_months[monthRecord];
    m_changedTotals.insert(endpoint);
    m_changedMonths.insert(monthRecord);
    if (!held.holdsEntries) {
        held.days[day].add(entry.currency, units);
        const QString dayRecord = dayKey(endpoint, day);
        m_days[dayRecord].change(entry, sign, m_partEntries); // read (or made, when unbuilt) by prepare()
        held.unbuilt.remove(day);
        m_changedDays.insert(dayRecord);
        return;
    }
    held.entries.change(entry, sign);
    if (held.entries.size() > MonthEntries)
        splitIntoDays(held, endpoint);
}

void LedgerIndex::splitIntoDays(Month &month, const QString &endpoint)
{
    // A month that kept its entries has no day records: each day starts from its share of them.
    for (const DayEntry &entry : month.entries.list()) {
        const qint64 day = dayOf(entry.date);
        month.days[day].add(entry.currency, entry.units);
        const QString dayRecord = dayKey(endpoint, day);
        m_days[dayRecord].change(entry, 1, m_partEntries);
        m_changedDays.insert(dayRecord);
    }
    month.holdsEntries = false;
    month.entries = {};
}

void LedgerIndex::add(const QJsonObject &entry)
{
    for (const char *side : {"_from", "_to"}) {
        const QString endpoint = entry.value(QLatin1String(side)).toString();
        count(dayEntry(entry, endpoint), endpoint, 1);
    }
}

void LedgerIndex::remove(const QJsonObject &entry)
{
    for (const char *side : {"_from", "_to"}) {
        const QString endpoint = entry.value(QLatin1String(side)).toString();
        count(dayEntry(entry, endpoint), endpoint, -1);
    }
}

bool LedgerIndex::isIndexed(const QString &endpoint) const
{
    const auto totals = m_totals.constFind(endpoint);
    return totals != m_totals.constEnd() && totals->indexed;
}

std::optional<qint64> LedgerIndex::balanceAfter(const DayEntry &self, const QString &endpoint)
{
    // Read through const access only: the records may be shared with other reads (LedgerReadCache),
    // and a write to a shared container would copy it whole (the month ends are this index's own).
    // A month or a day not read (none kept) counts nothing.
    const auto totals = m_totals.constFind(endpoint);
    if (totals == m_totals.constEnd() || !totals->indexed)
        return std::nullopt;
    const qint64 day = dayOf(self.date);
    const qint64 month = monthOf(day);
    qint64 balance = balanceBefore(endpoint, *totals, month, self.currency);
    const QString monthRecord = monthKey(endpoint, month);
    auto held = m_months.constFind(monthRecord);
    if (held == m_months.constEnd())
        return balance;
    if (held->holdsEntries) {
        // Summed when read; a long list changed by this write, once here.
        if (!held->entries.summed()) {
            m_months[monthRecord].entries.sum();
            held = m_months.constFind(monthRecord);
        }
        return MoneySum::plus(balance, held->entries.sumThrough(self));
    }
    if (const qsizetype index = MoneySum::indexOf(self.currency); index >= 0) {
        // The month's day ends, from its start, added up once for all its entries.
        QHash<qint64, PeriodEnds> &months = m_monthEnds[endpoint].months;
        auto ends = months.find(month);
        if (ends == months.end())
            ends = months.insert(month, PeriodEnds(held->days));
        balance = ends->before(day, index, self.currency, [balance] { return balance; });
    }
    const QString dayRecord = dayKey(endpoint, day);
    auto kept = m_days.constFind(dayRecord);
    if (kept == m_days.constEnd())
        return balance;
    if (!kept->summed()) {
        m_days[dayRecord].sum();
        kept = m_days.constFind(dayRecord);
    }
    return MoneySum::plus(balance, kept->sumThrough(self));
}

qint64 LedgerIndex::balanceBefore(const QString &endpoint, const Totals &totals, qint64 month,
                                  const QString &currency)
{
    const qsizetype index = MoneySum::indexOf(currency);
    if (index < 0)
        return 0;
    const qint64 century = centuryOf(month);
    QHash<qint64, PeriodEnds> &centuries = m_monthEnds[endpoint].centuries;
    auto ends = centuries.find(century);
    if (ends == centuries.end()) {
        // The spans they come from may be shared (read only).
        const auto span = m_spans.constFind(spanKey(endpoint, century));
        ends = centuries.insert(
            century, PeriodEnds(span != m_spans.constEnd() ? span->months : QMap<qint64, MoneySum>()));
    }
    return ends->before(month, index, currency, [&] {
        qint64 start = 0;
        for (auto it = totals.spans.cbegin(); it != totals.spans.cend() && it.key() < century; ++it)
            start = MoneySum::plus(start, it->units(currency));
        return start;
    });
}

void LedgerIndex::fill(QJsonObject &entry)
{
    if (entry.value(QLatin1String("archived")).toBool())
        return;
    apply(entry, balancesOf(entry));
}

bool LedgerIndex::Filled::fits(const QJsonObject &entry) const
{
    return entry.value(QLatin1String("date")).toInteger() == date &&
           entry.value(QLatin1String("created_at")).toInteger() == createdAt &&
           currencyOf(entry) == currency && entry.value(QLatin1String("_from")).toString() == from &&
           entry.value(QLatin1String("_to")).toString() == to;
}

LedgerIndex::Filled LedgerIndex::balancesOf(const QJsonObject &entry)
{
    Filled filled{entry.value(QLatin1String("date")).toInteger(),
                  entry.value(QLatin1String("created_at")).toInteger(),
                  currencyOf(entry),
                  entry.value(QLatin1String("_from")).toString(),
                  entry.value(QLatin1String("_to")).toString(),
                  {},
                  {}};
    // What orders and counts it in its days, for both sides (the units do not matter).
    const DayEntry self{filled.date, filled.createdAt, entry.value(QLatin1String("_key")).toString(),
                        filled.currency, 0};
    filled.fromBalance = balanceAfter(self, filled.from);
    filled.toBalance = balanceAfter(self, filled.to);
    return filled;
}

void LedgerIndex::apply(QJsonObject &entry, const Filled &filled) const
{
    entry.insert("ledger_seq", m_sequence);
    if (filled.fromBalance)
        entry.insert(QLatin1String("from_balance"), MoneySum::fromUnits(*filled.fromBalance));
    if (filled.toBalance)
        entry.insert(QLatin1String("to_balance"), MoneySum::fromUnits(*filled.toBalance));
}

void LedgerIndex::putMonth(const QString &key, const Month &month, const QString &build)
{
    QJsonObject record{{"build", build}, {"days", periodTexts(month.days)}};
    QList<qint64> days(month.unbuilt.begin(), month.unbuilt.end());
    std::sort(days.begin(), days.end());
    QJsonArray unbuilt;
    for (const qint64 day : std::as_const(days))
        unbuilt.append(day);
    if (!unbuilt.isEmpty())
        record.insert("unbuilt", unbuilt);
    m_transaction.put({m_domain, MonthsCollection, key}, record);
}

void LedgerIndex::save()
{
    if (m_changedTotals.isEmpty() && m_changedSpans.isEmpty() && m_changedMonths.isEmpty() &&
        m_changedDays.isEmpty())
        return;
    if (m_checkRanges)
        checkRanges();
    m_transaction.put({m_domain, TotalsCollection, SequenceKey}, {{"value", ++m_sequence}});
    // Every total written carries its build's stamp (a write builds an endpoint without one before
    // it counts into it), so that an endpoint a write has changed counts as built (unbuilt();
    // LedgerUpgrade relies on it).
    for (const QString &endpoint : std::as_const(m_changedTotals)) {
        const Totals &totals = m_totals[endpoint];
        m_transaction.put({m_domain, TotalsCollection, endpoint}, {{"endpoint", endpoint},
                                                                   {"units", totals.total.toUnitTexts()},
                                                                   {"spans", periodTexts(totals.spans)},
                                                                   {"build", totals.build}});
    }
    for (const QString &key : std::as_const(m_changedSpans)) {
        m_transaction.put(
            {m_domain, TotalsCollection, key},
            {{"months", periodTexts(m_spans[key].months)}, {"build", m_totals.value(endpointOf(key)).build}});
    }
    for (const QString &key : std::as_const(m_changedMonths)) {
        const Month &month = m_months[key];
        const QString build = m_totals.value(endpointOf(key)).build;
        if (month.holdsEntries) {
            m_transaction.putText({m_domain, MonthsCollection, key}, month.entries.recordText(build));
            continue;
        }
        putMonth(key, month, build);
    }
    for (const QString &key : std::as_const(m_changedDays)) {
        Day &day = m_days[key];
        const QString build = m_totals.value(endpointOf(key)).build;
        if (!day.isSplit()) {
            m_transaction.putText({m_domain, DaysCollection, key},
                                  day.parts.first().entries.recordText(build));
            continue;
        }
        QJsonArray ids;
        for (const Day::Part &part : std::as_const(day.parts)) {
            ids.append(part.id);
            if (day.changedParts.contains(part.id))
                m_transaction.putText({m_domain, DaysCollection, key + u'|' + part.id},
                                      part.entries.recordText(build));
        }
        day.changedParts.clear();
        m_transaction.put({m_domain, DaysCollection, key}, {{"parts", ids}, {"build", build}});
    }
    if (m_advance && m_sequenceRead && !m_rebuilt) {
        auto changed = std::make_shared<Records>();
        changed->sequence = m_sequence;
        for (const QString &key : std::as_const(m_changedTotals))
            changed->totals.insert(key, m_totals.value(key));
        for (const QString &key : std::as_const(m_changedSpans))
            changed->spans.insert(key, m_spans.value(key));
        for (const QString &key : std::as_const(m_changedMonths))
            changed->months.insert(key, m_months.value(key));
        for (const QString &key : std::as_const(m_changedDays))
            changed->days.insert(key, m_days.value(key));
        changed->moved = m_moved;
        m_transaction.afterCommit([cache = m_advance, domain = m_domain, changed] {
            cache->advance(domain, changed->sequence - 1, *changed);
        });
    }
    m_changedTotals.clear();
    m_changedSpans.clear();
    m_changedMonths.clear();
    m_changedDays.clear();
    m_moved.clear();
}

MoneySum LedgerIndex::total(const QString &endpoint) const
{
    return m_totals.value(endpoint).total;
}

QJsonObject LedgerIndex::completeRead(RequestContext &ctx, QList<QJsonObject> &entries)
{
    // What is read here is what the last balance-changing write committed, not half of one that
    // commits meanwhile: a request that only reads sees one snapshot; any other shares the
    // company's lock (each statement would otherwise see what was committed before it began).
    if (!ctx.transaction().readsSnapshot())
        DomainLock::share(ctx.transaction(), ctx.domain());
    LedgerIndex index(ctx.transaction(), ctx.domain(), ctx.service().config().maxRecordBytes);
    // Their entries answer the balances stored in them until the background builds them.
    index.onEarlierEndpoints([&ctx](const QStringList &endpoints) {
        ctx.service().ledgerUpgrade().request(ctx.domain(), endpoints);
    });
    const QJsonObject page{{QStringLiteral("ledger_seq"), index.readSequence()}};
    if (entries.isEmpty())
        return page;
    // A request that only reads starts from what the reads before it at the same write count
    // loaded (the pages of one list, the lists of several users), and leaves what it adds.
    LedgerReadCache *cache = ctx.transaction().readsOnly() ? &ctx.service().ledgerReadCache() : nullptr;
    std::shared_ptr<const Records> kept;
    if (cache && (kept = cache->find(ctx.domain(), index.readSequence())))
        index.adopt(*kept);
    // An entry answered at this count already is answered the same; the others are worked out.
    QList<qsizetype> pending;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        QJsonObject &entry = entries[i];
        if (entry.value(QLatin1String("archived")).toBool())
            continue; // keeps the balances it had when it was archived
        const auto filled = index.m_filled.constFind(entry.value(QLatin1String("_key")).toString());
        if (filled != index.m_filled.constEnd() && filled->fits(entry))
            index.apply(entry, *filled);
        else
            pending.append(i);
    }
    if (pending.isEmpty())
        return page;
    QList<QJsonObject> live;
    live.reserve(pending.size());
    for (const qsizetype i : std::as_const(pending))
        live.append(entries.at(i));
    index.prepare(live, Read);
    for (const qsizetype i : std::as_const(pending)) {
        const Filled filled = index.balancesOf(entries.at(i));
        index.apply(entries[i], filled);
        if (cache)
            index.m_filled.insert(entries.at(i).value(QLatin1String("_key")).toString(), filled);
    }
    if (cache)
        cache->keep(ctx.domain(), index.records());
    return page;
}
