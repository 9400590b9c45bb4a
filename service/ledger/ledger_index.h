#pragma once

#include "ledger/money_sum.h"
#include "store/record_store.h"

#include <algorithm>
#include <array>
#include <limits>
#include <optional>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>

class LedgerReadCache;

class RequestContext;

// The running balances of one company's ledger, kept so that no entry is ever rewritten because
// another one was added or archived before it.
//
// Each endpoint ("_from" or "_to" of an entry) has one balance per currency: an entry lowers its
// "_from" by its "value" and raises its "_to". An entry's "from_balance" and "to_balance" are those
// balances after it, in the ledger's order (date, then "created_at", then key); archived entries
// do not count. Three kinds of private records (never listed or pushed) hold what it takes to work
// one out, each endpoint's days and months taken in UTC:
//   ledger_totals  per endpoint: its total, and its total of each century of months; and per
//                  endpoint and century ("<endpoint>|<century>"): its total of each month of it;
//   ledger_months  per endpoint and month: while the month has at most MonthEntries live entries,
//                  those entries in the ledger's order, each as [date, "created_at", key, currency,
//                  signed amount in 1/10,000]; past that, its total of each day of the month;
//   ledger_days    per endpoint and day of a month with more entries than that: the day's live
//                  entries, as above; past what one record holds, the list of its parts, each a
//                  record of its own ("<day's key>|<part>") with a run of them (see Day).
// A balance is the centuries before the entry's + the months of its century before its own + the
// entries of its month up to and including it; in a month that keeps its entries in days, the days
// of its month before its day + the entries of its day up to and including it. A new or archived entry
// changes one record of each kind per endpoint at most (besides, once, the days of a month it takes past the
// limit), however many entries come after it; a reply, a page or a push works the balances out as it carries
// them. Sums are exact integers of 1/10,000, as everywhere in the ledger. Most endpoints (an employee: about
// a timesheet entry a day) have far fewer entries a month than the limit, so a write stores one record per
// month they touch, not one per day.
//
// Beside the endpoints, ledger_totals keeps under the key "sequence" how many writes have changed
// these records so far. A write counts itself in its transaction, under the company's lock, so the
// numbers follow the order in which the writes commit. Every entry whose balances are worked out
// here carries, as "ledger_seq", the number of the last write they count: a page that loaded its
// rows tells by it whether a push that reaches it later (relayed from another instance) is counted
// in them already.
//
// Every record of an endpoint carries the stamp ("build") of the build that made its records: a month
// or a day record with another stamp is left over from an earlier build and does not count. A build
// (LedgerUpgrade in the background, or a write that finds an endpoint without records) makes them
// from sums the database works out per day and currency (StoreTransaction::ledgerDaySums), never by
// reading the endpoint's history: its total, each month's total, and each month's record with the
// totals of its days, the days with entries listed as "unbuilt"; an unbuilt day's record is made from
// that day's entries when a write or a read first needs it.
//
// An endpoint of an earlier release's data has no records (or a total without months); its entries
// still carry the balances stored in them, which the earlier writer kept current, until it is built.
// One whose records carry no stamp (or an empty one) counts for reads as it stands, and a write
// builds it anew before counting into it.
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

    // maxRecordBytes: what one stored record may hold (Config::maxRecordBytes).
    LedgerIndex(StoreTransaction &transaction, QString domain, qint64 maxRecordBytes = DefaultRecordBytes);
    static constexpr qint64 DefaultRecordBytes = 1024 * 1024;

    // Called by prepare() with the endpoints it finds kept by an earlier release (a total without
    // the months and the stamp), before it builds them.
    void onEarlierEndpoints(std::function<void(const QStringList &)> handler)
    {
        m_onEarlier = std::move(handler);
    }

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
    // Records built from entries already stored (an upgrade) are written as those entries make them,
    // without that check: refusing them would leave the endpoint without records for good.
    void skipRangeChecks() { m_checkRanges = false; }
    // The number of the last write these records count (read by prepare(); 0 before the first).
    qint64 sequence() const { return m_sequence; }

    // Of these endpoints, those without records of this kind, or with records from before they
    // carried a build's stamp (read in one batch).
    QStringList unbuilt(const QStringList &endpoints);
    // Reads the number of the last write (see sequence()).
    qint64 readSequence();
    enum class Install { Done, BuiltAlready };
    // Builds the records of an endpoint without them from its sums per day (all of its live entries),
    // stamped build: BuiltAlready, with nothing built, when it has them by now. A write that changes
    // an endpoint's entries leaves it with records (it builds those of one without, and stamps those
    // it counts into, see save()), so sums read while it had none hold as long as it has none,
    // whatever else the company writes meanwhile. The records of the months before monthsFrom were
    // written already (writeMonths()); their sums count in the totals. save() writes them.
    Install install(const QString &endpoint, const QList<LedgerDaySum> &sums, const QString &build,
                    qint64 monthsFrom);
    // For a build too large for one write: the records of the whole months these sums fall in, stamped
    // build, written now. No read counts them until install() gives the endpoint's total that stamp.
    void writeMonths(const QString &endpoint, const QList<LedgerDaySum> &sums, const QString &build);
    // The month a date falls in (as the records count months), for the callers of writeMonths().
    static qint64 monthOfDate(qint64 date) { return monthOf(dayOf(date)); }

    // The endpoint's total per currency (prepared and built).
    MoneySum total(const QString &endpoint) const;

    // What an entry adds to an endpoint's balance, in units of its currency: its value into its
    // "_to", minus it out of its "_from".
    static qint64 delta(const QJsonObject &entry, const QString &endpoint);
    // An entry's currency ("TRY" when it names none).
    static QString currencyOf(const QJsonObject &entry);

    // Works out the balances of ledger entries read for a reply or a page (the ledger's read
    // completion; see ActionRegistry::setReadCompletion). The page carries the write count it read
    // at as "ledger_seq", an empty page too: no entry tells a client what such a page read past.
    static QJsonObject completeRead(RequestContext &ctx, QList<QJsonObject> &entries);

    // The records an index has read (and the sums it has worked out of them), as they stood at
    // the write count `sequence`: another read at that count starts from them (LedgerReadCache).
    struct Records;
    // What this index has read so far (read with Read, nothing changed).
    std::shared_ptr<const Records> records() const;
    // Starts from records read at the count this index reads (readSequence()).
    void adopt(const Records &records);
    // Once the write that save() makes has committed, the records the cache keeps for the count
    // before it take this write's changes and become those of its count (LedgerReadCache::advance),
    // so that the reads after a write read only what it changed. Not for a write that builds
    // endpoints anew (their earlier records would stay kept).
    void advanceAfterCommit(LedgerReadCache &cache) { m_advance = &cache; }
    // Works out what they take of the heap (see Records::bytes).
    static void weigh(Records &records);
    // The records kept at the count before a write, with what the write changed (changed, as
    // save() hands them over) in place of their earlier forms, as of the write's count. The
    // balances answered before it stay, but for those the write moved (see Records::moved).
    static std::shared_ptr<Records> advanced(const Records &kept, const Records &changed);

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
        bool stamped = false; // its records carry a stamp (not the empty one)
        QString build;        // the stamp of its records (none before they carried one)
        MoneySum total;
        QMap<qint64, MoneySum> spans; // the total of each century's months
        // Kept before the spans: every month in the total's own record (rewritten as spans by the
        // next change).
        bool monthsInTotal = false;
    };
    // The total of each month of one endpoint's century.
    struct Span
    {
        QMap<qint64, MoneySum> months;
    };
    // The live entries of one endpoint in a month or a day, in the ledger's order.
    class Entries
    {
    public:
        // As a record keeps them: each [date, "created_at", key, currency, signed units].
        static Entries fromStored(const QJsonArray &stored);
        static Entries fromList(QList<DayEntry> list);
        // Entries in the ledger's order already (as a record keeps them).
        static Entries fromOrdered(QList<DayEntry> list);
        // A record keeping them with build's stamp, as JSON text (see KeptRecord).
        QByteArray recordText(const QString &build) const;
        qsizetype size() const { return m_list.size(); }
        const QList<DayEntry> &list() const { return m_list; }
        // What they take of the heap: the list, its entries' texts and the sums.
        qint64 bytes() const;

        // Counts a new entry (sign 1) or stops counting one (sign -1).
        void change(const DayEntry &entry, int sign);
        // Works out the sums that sumThrough() and total() read (see m_sums).
        void sum();
        // Whether sumThrough() and total() can answer through const access.
        bool summed() const { return m_summed; }
        // Once summed: the sum of the entries in `entry`'s currency up to and including it (an
        // entry no longer counted ends where it stood).
        qint64 sumThrough(const DayEntry &entry) const;
        // Once summed: the sum of all of them in a currency.
        qint64 total(const QString &currency) const;
        // Moves the entries from position `at` on into a new list.
        Entries takeFrom(qsizetype at);

    private:
        const QList<qint64> &sumsOf(const QString &currency) const;
        // After a change: the sums are to be worked out again (none for a few entries).
        void dropSums();
        // A list this short is added up where it stands, without sums per position.
        bool isShort() const { return m_list.size() <= MonthEntries; }
        // The list is new: its texts' bytes counted again.
        void setList(QList<DayEntry> list);
        static qint64 textBytes(const DayEntry &entry);

        QList<DayEntry> m_list;
        // What the entries' keys (and any currency code that is not one of the five shared texts)
        // take of the heap, kept as entries come and go so that weighing them walks no list.
        qint64 m_textBytes = 0;
        // Per currency, the sum of the entries before each position (one more than the entries),
        // kept for more than MonthEntries entries only: worked out as entries are read, and after
        // a change when a balance first asks (a write of thousands of entries on one day works
        // them out once, not once per entry). Reads only read them, so that the records one read
        // leaves are shared by the next (LedgerReadCache).
        QHash<QString, QList<qint64>> m_sums;
        bool m_summed = true; // none yet
    };
    // A month's or a day's record as read: its stamp and, in the form Entries::recordText() writes,
    // its entries, read without a QJsonObject in between; any other as its JSON object.
    struct KeptRecord
    {
        QString build;
        std::optional<Entries> entries;
        QJsonObject json; // when not in that form
        static KeptRecord read(const QByteArray &text);
        // Its entries, of either form.
        Entries takeEntries();
    };
    // The live entries of one endpoint on one day: while they fit one record (partEntries), kept
    // in the day's record; past that in parts, each a record of its own ("<day's key>|<part>"),
    // which the day's record lists in order. A day is read whole, its parts in one more read; a
    // change rewrites the part it falls in (two, when that part splits) and the list.
    struct Day
    {
        struct Part
        {
            QString id; // empty: the day's own record holds them
            Entries entries;
        };
        QList<Part> parts{Part()};
        QSet<QString> changedParts; // ids

        bool isSplit() const { return !parts.first().id.isEmpty(); }
        // Counts or stops counting an entry; a part past partEntries splits in two.
        void change(const DayEntry &entry, int sign, qsizetype partEntries);
        bool summed() const;
        void sum();
        // Once summed.
        qint64 sumThrough(const DayEntry &entry) const;
        // Each part holds at most partEntries (all of them changed: written with the day).
        static Day of(Entries entries, qsizetype partEntries);

    private:
        qsizetype partOf(const DayEntry &entry) const;
        QString nextId() const;
    };
    struct Month
    {
        // The month's entries are kept here, not in day records. A month without a record starts
        // so; one that outgrows the limit moves them to its days for good.
        bool holdsEntries = true;
        Entries entries;
        QMap<qint64, MoneySum> days; // once kept in days: the total of each day
        // Days with entries whose records a build from sums has not made yet.
        QSet<qint64> unbuilt;
    };

    static qint64 dayOf(qint64 date);
    static qint64 monthOf(qint64 day);
    static qint64 centuryOf(qint64 month);
    static QString spanKey(const QString &endpoint, qint64 century);
    static QString monthKey(const QString &endpoint, qint64 month);
    static QString dayKey(const QString &endpoint, qint64 day);
    static DayEntry dayEntry(const QJsonObject &entry, const QString &endpoint);
    // The endpoint of a month's or a day's key.
    static QString endpointOf(const QString &key);

    // Answers those whose total an earlier release kept (see onEarlierEndpoints()).
    QSet<QString> loadTotals(const QStringList &endpoints, const QStringList &spans = {});
    void loadMonths(const QStringList &keys);
    void loadDays(const QStringList &keys);
    // Builds endpoints that have no records yet from their sums.
    void build(const QStringList &endpoints);
    // Their records stamped build; those of the months before monthsFrom are written already.
    void installSums(const QString &endpoint, const QList<LedgerDaySum> &sums, const QString &build,
                     qint64 monthsFrom);
    // Counts a day's sum in the record of its month, which keeps its entries in days.
    static void addToMonth(Month &month, const LedgerDaySum &sum);
    void putMonth(const QString &key, const Month &month, const QString &build);
    // An unbuilt day's live entries, read from the store.
    Entries entriesOfDay(const QString &endpoint, qint64 day);
    void count(const DayEntry &entry, const QString &endpoint, int sign);
    // Notes in m_moved that balances of the endpoint from this entry on move.
    void countMoved(const DayEntry &entry, const QString &endpoint);
    // Moves a month's entries from its record to day records.
    void splitIntoDays(Month &month, const QString &endpoint);
    // The endpoint's balance in the entry's currency after it; nothing when the endpoint has no records.
    // self: the entry as its endpoint's day counts it (its units aside).
    std::optional<qint64> balanceAfter(const DayEntry &self, const QString &endpoint);
    // The balances of a live entry, with what they depend on of it besides the records: a read at
    // the same write count answers them again for an entry that still holds these (completeRead()).
    struct Filled
    {
        qint64 date = 0;
        qint64 createdAt = 0;
        QString currency, from, to;
        std::optional<qint64> fromBalance, toBalance;
        bool fits(const QJsonObject &entry) const;
    };
    Filled balancesOf(const QJsonObject &entry);
    void apply(QJsonObject &entry, const Filled &filled) const;
    bool isIndexed(const QString &endpoint) const;
    // The endpoint's balance in a currency at the end of the month before month (see m_monthEnds).
    qint64 balanceBefore(const QString &endpoint, const Totals &totals, qint64 month,
                         const QString &currency);

    // Every running balance of an endpoint is a month's end + its month's day ends up to the day
    // before + its day's entries up to it. Each part is kept within its own bound, checked on the
    // records a write changes: the month ends from the first month it changed on, and the sums
    // within each changed month and day. Together they keep every running balance, those between
    // entries that no write reads too, within what a balance holds (ledger_index_ranges.cpp).
    static constexpr qint64 MaxSwingUnits = 100'000'000'000'000'000; // 10 trillion
    static constexpr qint64 MaxMonthEndUnits = std::numeric_limits<qint64>::max() - 2 * MaxSwingUnits;
    void checkRanges();
    static void checkSwings(const QList<DayEntry> &entries, bool acrossDays);

    StoreTransaction &m_transaction;
    QString m_domain;
    QHash<QString, Totals> m_totals; // by endpoint
    QHash<QString, Span> m_spans;    // by spanKey()
    // An endpoint's balance at the end of each month of one century, and at the end of each day of a
    // month kept in days, per currency (MoneySum::indexOf): worked out from the periods before as far
    // as a balance has asked, so that a write of thousands of entries across a century, or a page of
    // a busy account's entries, adds the months and days up once, not once per entry. Dropped
    // whenever the endpoint's records change. This index's own: never among the records it shares
    // (Records), so a read adds them up without changing a shared record.
    struct PeriodEnds
    {
        QList<qint64> periods; // those with a total, in order
        QList<MoneySum> totals;
        std::array<QList<qint64>, 5> balances; // [i]: before periods[i]

        explicit PeriodEnds(const QMap<qint64, MoneySum> &byPeriod = {})
            : periods(byPeriod.keys()), totals(byPeriod.values())
        {}
        // The balance before period in the currency at index, from start() before the first one.
        // Added up as far as asked: a sum beyond what a balance holds is refused where an entry
        // meets it.
        template<typename Start>
        qint64 before(qint64 period, qsizetype index, const QString &currency, Start start)
        {
            QList<qint64> &sums = balances[index];
            if (sums.isEmpty())
                sums.append(start());
            const qsizetype at =
                std::lower_bound(periods.cbegin(), periods.cend(), period) - periods.cbegin();
            while (sums.size() <= at)
                sums.append(MoneySum::plus(sums.last(), totals.at(sums.size() - 1).units(currency)));
            return sums.at(at);
        }
    };
    struct EndpointEnds
    {
        QHash<qint64, PeriodEnds> centuries; // the month ends of each century
        QHash<qint64, PeriodEnds> months;    // the day ends of each month kept in days
    };
    QHash<QString, EndpointEnds> m_monthEnds; // by endpoint
    bool m_checkRanges = true;
    QHash<QString, Month> m_months; // by monthKey()
    QHash<QString, Day> m_days;     // by dayKey()
    QSet<QString> m_changedTotals, m_changedSpans, m_changedMonths, m_changedDays;
    qsizetype m_partEntries; // the most entries of one record of a day
    qint64 m_sequence = 0;
    bool m_sequenceRead = false;
    std::function<void(const QStringList &)> m_onEarlier;
    QHash<QString, Filled> m_filled; // by "_key": what reads have answered (see Records)
    LedgerReadCache *m_advance = nullptr;
    // Of the entries counted since the last save(): per endpoint and currency, the first in the
    // ledger's order (see Records::moved).
    QHash<QString, QHash<QString, DayEntry>> m_moved;
    bool m_rebuilt = false; // endpoints built anew here
};

struct LedgerIndex::Records
{
    qint64 sequence = 0;
    QHash<QString, Totals> totals;
    QHash<QString, Span> spans;
    QHash<QString, Month> months;
    QHash<QString, Day> days;
    QHash<QString, Filled> filled; // the entries' balances that reads answered, by "_key"
    // What they take of the heap, worked out from what they hold (weigh()): what a cache of them
    // counts.
    qint64 bytes = 0;
    // Of the records a write changed (advanced()): per endpoint and currency, the first entry in
    // the ledger's order that it counted or stopped counting. The balances of its currency there
    // move from that entry on; those before it stay as they were.
    QHash<QString, QHash<QString, DayEntry>> moved;
    // Whether the write moved the balance there of the entry answered so, whose "_key" is key.
    bool moves(const QString &endpoint, const Filled &filled, const QString &key) const;
};
