#pragma once

#include "ledger/money_sum.h"

#include <limits>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

class RequestContext;
class StoreTransaction;

// The running balances of one company's ledger, kept so that no entry is ever rewritten because
// another one was added or archived before it.
//
// Each endpoint ("_from" or "_to" of an entry) has one balance per currency: an entry lowers its
// "_from" by its "value" and raises its "_to". An entry's "from_balance" and "to_balance" are those
// balances after it, in the ledger's order (date, then "created_at", then key); archived entries
// do not count. Three kinds of private records (never listed or pushed) hold what it takes to work
// one out, each endpoint's days and months taken in UTC:
//   ledger_totals  per endpoint: its total, and its total of each month;
//   ledger_months  per endpoint and month: while the month has at most MonthEntries live entries,
//                  those entries in the ledger's order, each as [date, "created_at", key, currency,
//                  signed amount in 1/10,000]; past that, its total of each day of the month;
//   ledger_days    per endpoint and day of a month with more entries than that: the day's live
//                  entries, as above.
// A balance is the months before the entry's + the entries of its month up to and including it;
// in a month that keeps its entries in days, the days of its month before its day + the entries of
// its day up to and including it. A new or archived entry changes one record of each kind per
// endpoint at most (besides, once, the days of a month it takes past the limit), however many
// entries come after it; a reply, a page or a push works the balances out as it carries them.
// Sums are exact integers of 1/10,000, as everywhere in the ledger. Most endpoints (an employee:
// about a timesheet entry a day) have far fewer entries a month than the limit, so a write stores
// one record per month they touch, not one per day.
//
// Beside the endpoints, ledger_totals keeps under the key "sequence" how many writes have changed
// these records so far. A write counts itself in its transaction, under the company's lock, so the
// numbers follow the order in which the writes commit. Every entry whose balances are worked out
// here carries, as "ledger_seq", the number of the last write they count: a page that loaded its
// rows tells by it whether a push that reaches it later (relayed from another instance) is counted
// in them already.
//
// An endpoint that no write has touched since these records were introduced has none yet; its
// entries still carry the balances stored in them, which the earlier writer kept current. The first
// write that touches it builds its records from its whole history.
//
//   LedgerIndex index(transaction, domain);
//   index.prepare(entries, LedgerIndex::Build);  // reads what these entries need, once
//   index.fill(entry);                           // its balances as of now
//   index.add(stored); index.remove(stored);     // a new entry as stored; a live one archived
//   index.save();                                // writes what changed
class LedgerIndex
{
public:
    enum Mode { Read, Build };
    // The most live entries of one endpoint that a month's record keeps itself (about 4 KB).
    static constexpr qsizetype MonthEntries = 64;

    LedgerIndex(StoreTransaction &transaction, QString domain);

    // Reads, in a few batched reads, the records that the balances of these entries need (by their
    // "_from", "_to" and "date"; they need not be stored yet). With Build, an endpoint without
    // records gets them from its history.
    void prepare(const QList<QJsonObject> &entries, Mode mode);

    // Sets the "from_balance" and "to_balance" of a live entry to its balances as of now, and its
    // "ledger_seq" to sequence(); leaves an archived entry's as they are (those it had when it was
    // archived).
    void fill(QJsonObject &entry);
    // Counts a new live entry as stored (with "_key" and "created_at").
    void add(const QJsonObject &entry);
    // Stops counting a live entry.
    void remove(const QJsonObject &entry);
    // Writes the records that changed and, when any did, counts the write (see sequence()).
    // Throws "bad_request", writing nothing, when a running balance could then leave what a
    // balance holds (see checkRanges()).
    void save();
    // The number of the last write these records count (read by prepare(); 0 before the first).
    qint64 sequence() const { return m_sequence; }

    // The endpoint's total per currency (prepared and built).
    MoneySum total(const QString &endpoint) const;

    // What an entry adds to an endpoint's balance, in units of its currency: its value into its
    // "_to", minus it out of its "_from".
    static qint64 delta(const QJsonObject &entry, const QString &endpoint);
    // An entry's currency ("TRY" when it names none).
    static QString currencyOf(const QJsonObject &entry);

    // Works out the balances of ledger entries read for a reply or a page (the ledger's read
    // completion; see ActionRegistry::setReadCompletion).
    static void completeRead(RequestContext &ctx, QList<QJsonObject> &entries);

private:
    // One entry of a day as ordered and counted there.
    struct DayEntry
    {
        qint64 date = 0;
        qint64 createdAt = 0;
        QString key;
        QString currency;
        qint64 units = 0; // signed: what it adds to the endpoint
        bool operator<(const DayEntry &other) const;
    };
    struct Totals
    {
        bool indexed = false; // false: no records yet (see above)
        MoneySum total;
        QMap<qint64, MoneySum> months;
    };
    // The live entries of one endpoint in a month or a day, in the ledger's order.
    class Entries
    {
    public:
        // As a record keeps them: each [date, "created_at", key, currency, signed units].
        static Entries fromStored(const QJsonArray &stored);
        QJsonArray toStored() const;
        qsizetype size() const { return m_list.size(); }
        const QList<DayEntry> &list() const { return m_list; }

        // Counts a new entry (sign 1) or stops counting one (sign -1).
        void change(const DayEntry &entry, int sign);
        // The sum of the entries in `entry`'s currency up to and including it (an entry no longer
        // counted ends where it stood).
        qint64 sumThrough(const DayEntry &entry);

    private:
        QList<DayEntry> m_list;
        // Per currency, the sum of the entries before each position (one more than the entries),
        // worked out when a balance first asks after a change: a write of thousands of entries on
        // one day works them out once, not once per entry.
        QHash<QString, QList<qint64>> m_sums;
    };
    struct Month
    {
        // The month's entries are kept here, not in day records. A month without a record starts
        // so; one that outgrows the limit moves them to its days for good.
        bool holdsEntries = true;
        Entries entries;
        QMap<qint64, MoneySum> days; // once kept in days: the total of each day
    };

    static qint64 dayOf(qint64 date);
    static qint64 monthOf(qint64 day);
    static QString monthKey(const QString &endpoint, qint64 month);
    static QString dayKey(const QString &endpoint, qint64 day);
    static DayEntry dayEntry(const QJsonObject &entry, const QString &endpoint);

    void loadTotals(const QStringList &endpoints);
    void loadMonths(const QStringList &keys);
    void loadDays(const QStringList &keys);
    // Counts the whole history of endpoints that have no records yet.
    void build(const QStringList &endpoints);
    void count(const DayEntry &entry, const QString &endpoint, int sign);
    // Moves a month's entries from its record to day records.
    void splitIntoDays(Month &month, const QString &endpoint);
    // The endpoint's balance in the entry's currency after it; nothing when the endpoint has no records.
    std::optional<qint64> balanceAfter(const QJsonObject &entry, const QString &endpoint);

    // Every running balance of an endpoint is a month's end + its month's day ends up to the day
    // before + its day's entries up to it. Each part is kept within its own bound, checked on the
    // records a write changes: the month ends from the first month it changed on, and the sums
    // within each changed month and day. Together they keep every running balance, those between
    // entries that no write reads too, within what a balance holds (ledger_index_ranges.cpp).
    static constexpr qint64 MaxSwingUnits = 100'000'000'000'000'000; // 10 trillion
    static constexpr qint64 MaxMonthEndUnits = std::numeric_limits<qint64>::max() - 2 * MaxSwingUnits;
    void checkRanges() const;
    static void checkSwings(const QList<DayEntry> &entries, bool acrossDays);

    StoreTransaction &m_transaction;
    QString m_domain;
    QHash<QString, Totals> m_totals; // by endpoint
    QHash<QString, Month> m_months;  // by monthKey()
    QHash<QString, Entries> m_days;  // by dayKey()
    QSet<QString> m_changedTotals, m_changedMonths, m_changedDays;
    qint64 m_sequence = 0;
    bool m_sequenceRead = false;
};
