/*
 * Writes ledger store states straight into the store in one transaction each, without the
 * service's write path. accountPair generates 20000 entries between Bank and Cash over 360 months.
 * seed stores them with each endpoint's total, month and day records and its account balance, then
 * marks format 1. damageAsTheNextReleaseLeftIt overwrites one endpoint's records with a first
 * upgrade piece and an unstamped write, builds the main account's records, then marks format 2.
 * Amounts are integer units of value × 10000, negative on the "_from" side and positive on the
 * "_to" side.
 */
#include "unstamped_ledger.h"

#include "ledger/ledger_index.h"
#include "ledger/ledger_upgrade.h"
#include "ledger/money_sum.h"
#include "store/record_store.h"
#include "test_service.h"

#include <algorithm>
#include <limits>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QMap>
#include <tuple>

namespace UnstampedLedger {

namespace {

// Milliseconds per day; a date divided by it is its UTC day index, which keys the day records.
constexpr qint64 DayMs = 24 * 60 * 60 * 1000;
// A month with more entries than this is stored as day sums plus one record per day, instead of
// one list of entries.
constexpr qsizetype MonthEntries = 64;

// One entry as a record of that release keeps it: [date, "created_at", key, currency, signed units].
struct Kept
{
    qint64 date = 0;
    qint64 createdAt = 0;
    QString key;
    QString currency;
    qint64 units = 0;
    bool operator<(const Kept &other) const
    {
        // Orders by date, then creation time, then key, so entries sharing a date still sort the
        // same way each time.
        return std::tie(date, createdAt, key) < std::tie(other.date, other.createdAt, other.key);
    }
};

using Sums = QMap<QString, qint64>; // by currency

qint64 monthOf(qint64 date)
{
    // Months counted from year 0: 2000-03 gives 2000 × 12 + 2 = 24002, and 24002 / 1200 = 20 is
    // its century.
    const QDate day = QDateTime::fromMSecsSinceEpoch(date, Qt::UTC).date();
    return qint64(day.year()) * 12 + day.month() - 1;
}

// Sums as that release wrote them: integer texts of the currencies that are not zero.
QJsonObject unitTexts(const Sums &sums)
{
    // A currency whose sum is zero gets no key, so an all-zero period yields an empty object.
    QJsonObject texts;
    for (auto it = sums.cbegin(); it != sums.cend(); ++it) {
        if (*it != 0)
            texts.insert(it.key(), QString::number(*it));
    }
    return texts;
}

QJsonObject periodTexts(const QMap<qint64, Sums> &periods)
{
    // Periods whose sums are all zero are dropped; the keys are month or day numbers as decimal
    // text.
    QJsonObject texts;
    for (auto it = periods.cbegin(); it != periods.cend(); ++it) {
        const QJsonObject sum = unitTexts(*it);
        if (!sum.isEmpty())
            texts.insert(QString::number(it.key()), sum);
    }
    return texts;
}

// The total of every currency, zeros too.
QJsonObject totalTexts(const Sums &sums)
{
    // Unlike unitTexts, every currency that MoneySum::currencies lists appears, "0" included.
    QJsonObject texts;
    for (const QString &currency : MoneySum::currencies())
        texts.insert(currency, QString::number(sums.value(currency)));
    return texts;
}

QJsonArray stored(const QList<Kept> &entries)
{
    QJsonArray list;
    for (const Kept &e : entries)
        list.append(QJsonArray{e.date, e.createdAt, e.key, e.currency, e.units});
    return list;
}

} // namespace

// Entries alternate between the 1st and the 15th of each month from 2000-01, at 09:00 UTC. Every
// fifth entry goes from Bank to Cash and the others the other way. Values run 1 to 9, the currency
// is USD when i % 10 == 3, and every 97th entry is archived. created_at = date + i keeps creation
// times distinct.
QList<QJsonObject> accountPair()
{
    constexpr int Entries = 20000;
    constexpr int Months = 360;
    // Weights of the months: every third one twice the others', so that it has more entries than
    // its record keeps (about 83 against 42).
    QList<int> ends;
    // Running sums of the weights: 2, 3, 4, 6, … up to 480 for 360 months, 120 of them of weight
    // 2.
    int weights = 0;
    for (int month = 0; month < Months; ++month)
        ends.append(weights += month % 3 == 0 ? 2 : 1);
    QList<QJsonObject> entries;
    // Entry i moves past month m once i/20000 reaches ends[m]/480. Month 0 ends at 2 × 20000 / 480
    // ≈ 83.3, so i = 0…83 fall in it and i = 84 starts month 1.
    for (int i = 0, month = 0; i < Entries; ++i) {
        while (qint64(i) * weights >= qint64(ends.at(month)) * Entries)
            ++month;
        const QDate day = QDate(2000, 1, 1).addMonths(month).addDays(i % 2 * 14);
        const qint64 date = QDateTime(day, QTime(9, 0), Qt::UTC).toMSecsSinceEpoch();
        const bool out = i % 5 == 0;
        const QString key = QStringLiteral("p%1").arg(i);
        QJsonObject entry{{"_id", "ledger/" + key},
                          {"_key", key},
                          {"_from", out ? Bank : Cash},
                          {"_to", out ? Cash : Bank},
                          {"value", 1 + i % 9},
                          {"currency", i % 10 == 3 ? "USD" : "TRY"},
                          {"date", date},
                          {"created_at", date + i},
                          {"updated_at", date + i},
                          {"tags", QJsonArray{"payment"}},
                          {"archived", i % 97 == 0}};
        entries.append(entry);
    }
    return entries;
}

void seed(TestService &service, const QString &domain, const QList<QJsonObject> &entries)
{
    QHash<QString, QList<Kept>> byEndpoint;
    for (const QJsonObject &entry : entries) {
        // Archived entries are still stored below but count in no total, month or day record.
        if (entry.value("archived").toBool())
            continue;
        // A value of 3 becomes 30000 units: +30000 for the "_to" endpoint and -30000 for the
        // "_from" endpoint.
        const qint64 units = entry.value("value").toInteger() * 10000;
        for (const char *side : {"_from", "_to"}) {
            const QString endpoint = entry.value(QLatin1String(side)).toString();
            byEndpoint[endpoint].append({entry.value("date").toInteger(),
                                         entry.value("created_at").toInteger(),
                                         entry.value("_key").toString(), entry.value("currency").toString(),
                                         qstrcmp(side, "_to") == 0 ? units : -units});
        }
    }
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (const QJsonObject &entry : entries)
        transaction->put({domain, "ledger", entry.value("_key").toString()}, entry);
    for (auto it = byEndpoint.begin(); it != byEndpoint.end(); ++it) {
        // Sorted by date, creation time and key, so the month and day records list entries in that
        // order.
        std::sort(it->begin(), it->end());
        Sums total;
        QMap<qint64, Sums> months;
        QMap<qint64, QList<Kept>> monthEntries;
        for (const Kept &e : std::as_const(*it)) {
            total[e.currency] += e.units;
            months[monthOf(e.date)][e.currency] += e.units;
            monthEntries[monthOf(e.date)].append(e);
        }
        const QString endpoint = it.key();
        transaction->put(
            {domain, "ledger_totals", endpoint},
            {{"endpoint", endpoint}, {"units", totalTexts(total)}, {"months", periodTexts(months)}});
        for (auto month = monthEntries.cbegin(); month != monthEntries.cend(); ++month) {
            const QString key = endpoint + u'|' + QString::number(month.key());
            // A month of 64 or fewer entries keeps them in its record. A heavier month keeps day
            // sums, and each day's entries go under "endpoint|dayIndex".
            if (month->size() <= MonthEntries) {
                transaction->put({domain, "ledger_months", key}, {{"entries", stored(*month)}});
                continue;
            }
            QMap<qint64, Sums> days;
            QMap<qint64, QList<Kept>> dayEntries;
            for (const Kept &e : *month) {
                days[e.date / DayMs][e.currency] += e.units;
                dayEntries[e.date / DayMs].append(e);
            }
            transaction->put({domain, "ledger_months", key}, {{"days", periodTexts(days)}});
            for (auto day = dayEntries.cbegin(); day != dayEntries.cend(); ++day)
                transaction->put({domain, "ledger_days", endpoint + u'|' + QString::number(day.key())},
                                 {{"entries", stored(*day)}});
        }
        // The endpoint's own record, stored at its collection and key, with its balance in whole
        // units (units / 10000).
        transaction->put({domain, endpoint.section(u'/', 0, 0), endpoint.section(u'/', 1)},
                         {{"_id", endpoint},
                          {"_key", endpoint.section(u'/', 1)},
                          {"name", endpoint},
                          {"balance", QJsonObject{{"TRY", total.value("TRY") / 10000.0},
                                                  {"USD", total.value("USD") / 10000.0}}}});
    }
    // Written in the same transaction as the records, so the store shows format 1 only together
    // with all of them.
    transaction->put({domain, "ledger_totals", "sequence"}, {{"value", 1}});
    LedgerUpgrade::storeFormat(*transaction, 1);
    transaction->commit();
}

void damageAsTheNextReleaseLeftIt(TestService &service, const QString &domain, const QString &endpoint)
{
    constexpr int PieceMonths = 256;
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    // The upgrade's first piece of the account: the records of its earliest months as it writes
    // them, under its build's stamp.
    QList<LedgerDaySum> sums = transaction->ledgerDaySums(
        domain, {endpoint}, std::numeric_limits<qint64>::min(), std::numeric_limits<qint64>::max());
    std::sort(sums.begin(), sums.end(),
              [](const LedgerDaySum &a, const LedgerDaySum &b) { return a.day < b.day; });
    QList<LedgerDaySum> piece;
    QList<qint64> seen;
    // Takes the day sums of the earliest 256 distinct months and stops at the first day of the
    // 257th month.
    for (const LedgerDaySum &sum : std::as_const(sums)) {
        const qint64 month = LedgerIndex::monthOfDate(sum.day * DayMs);
        if (!seen.contains(month)) {
            if (seen.size() == PieceMonths)
                break;
            seen.append(month);
        }
        piece.append(sum);
    }
    LedgerIndex(*transaction, domain).writeMonths(endpoint, piece, QStringLiteral("piece"));

    // Then a write of 7 TRY from it to the main account (which had no records, and which the write
    // built), on the day of its first entry: it found the month of its date without a record of
    // its total's stamp, so it started that month with its own entry alone, and wrote the total,
    // with its months by centuries, under an empty stamp. The accounts' balances are right.
    const qint64 date = sums.first().day * DayMs + 10 * 60 * 60 * 1000;
    const qint64 units = 7 * 10000;
    transaction->put({domain, "ledger", "written"}, {{"_id", "ledger/written"},
                                                     {"_key", "written"},
                                                     {"_from", endpoint},
                                                     {"_to", "accounts/main"},
                                                     {"value", 7},
                                                     {"currency", "TRY"},
                                                     {"date", date},
                                                     {"created_at", date},
                                                     {"tags", QJsonArray{"payment"}},
                                                     {"archived", false}});
    // The month's record is overwritten with the write's entry alone, under an empty build stamp,
    // dropping the entries that month held.
    transaction->put({domain, "ledger_months", endpoint + u'|' + QString::number(monthOf(date))},
                     {{"build", ""}, {"entries", stored({{date, date, "written", "TRY", -units}})}});
    const QJsonObject total = transaction->get({domain, "ledger_totals", endpoint}).value();
    QMap<qint64, QMap<qint64, Sums>> centuries;
    const QJsonObject monthTexts = total.value("months").toObject();
    // Regroups the total's month sums by century (month / 1200), then takes the 7 TRY out of the
    // write's month, since the endpoint is its "_from" side.
    for (auto it = monthTexts.begin(); it != monthTexts.end(); ++it) {
        const qint64 month = it.key().toLongLong();
        const QJsonObject texts = it->toObject();
        for (auto currency = texts.begin(); currency != texts.end(); ++currency)
            centuries[month / 1200][month][currency.key()] += currency->toString().toLongLong();
    }
    centuries[monthOf(date) / 1200][monthOf(date)]["TRY"] -= units;
    QMap<qint64, Sums> spans;
    // Each century gets its own "endpoint|century" record of month sums, and `spans` collects the
    // century totals.
    for (auto century = centuries.cbegin(); century != centuries.cend(); ++century) {
        for (const Sums &month : *century) {
            for (auto currency = month.cbegin(); currency != month.cend(); ++currency)
                spans[century.key()][currency.key()] += *currency;
        }
        transaction->put({domain, "ledger_totals", endpoint + u'|' + QString::number(century.key())},
                         {{"months", periodTexts(*century)}, {"build", ""}});
    }
    QJsonObject totalUnits = total.value("units").toObject();
    totalUnits.insert("TRY", QString::number(totalUnits.value("TRY").toString().toLongLong() - units));
    // The total loses 7 TRY, and its "months" give way to "spans" by century, all under the empty
    // stamp.
    transaction->put(
        {domain, "ledger_totals", endpoint},
        {{"endpoint", endpoint}, {"units", totalUnits}, {"spans", periodTexts(spans)}, {"build", ""}});
    const RecordAddress account{domain, endpoint.section(u'/', 0, 0), endpoint.section(u'/', 1)};
    QJsonObject bank = transaction->get(account).value();
    QJsonObject balance = bank.value("balance").toObject();
    // The account's balance is in whole units, so 7 is subtracted here while the records above
    // take 70000 units.
    balance.insert("TRY", balance.value("TRY").toDouble() - 7);
    bank.insert("balance", balance);
    transaction->put(account, bank);
    // The main account as that write built it: its one entry in the month's record.
    const QString main = QStringLiteral("accounts/main");
    const QString century = QString::number(monthOf(date) / 1200);
    const QJsonObject written{{"TRY", QString::number(units)}};
    // The main account's total, century and month records each hold the write's +70000 units,
    // under the build "written".
    transaction->put({domain, "ledger_totals", main}, {{"endpoint", main},
                                                       {"units", totalTexts({{"TRY", units}})},
                                                       {"spans", QJsonObject{{century, written}}},
                                                       {"build", "written"}});
    transaction->put(
        {domain, "ledger_totals", main + u'|' + century},
        {{"months", QJsonObject{{QString::number(monthOf(date)), written}}}, {"build", "written"}});
    transaction->put({domain, "ledger_months", main + u'|' + QString::number(monthOf(date))},
                     {{"build", "written"}, {"entries", stored({{date, date, "written", "TRY", units}})}});
    transaction->put(
        {domain, "accounts", "main"},
        {{"_id", "accounts/main"}, {"_key", "main"}, {"name", "main"}, {"balance", QJsonObject{{"TRY", 7}}}});
    // The format that release's upgrade stored at its end.
    LedgerUpgrade::storeFormat(*transaction, 2);
    transaction->commit();
}

} // namespace UnstampedLedger
