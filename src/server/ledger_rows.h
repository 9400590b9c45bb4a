#pragma once

#include "records/ledger_model.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <tuple>

// What one frame of pushed entries did to a list of rows: the rows that left (their positions in the
// rows before the frame), the rows that joined (their positions in the rows after it) and the span of
// the rows whose balances moved (in the rows after it).
struct LedgerRowsChange
{
    QList<qsizetype> removed;
    QList<qsizetype> inserted;
    qsizetype firstMoved = -1;
    qsizetype lastMoved = -1;

    bool isEmpty() const { return removed.isEmpty() && inserted.isEmpty() && firstMoved < 0; }
};

// What the ledger rows read of a row, kept beside it so that a frame reads no JSON of the rows: the
// endpoints and the currency as numbers of the rows' names.
struct LedgerRowKey
{
    std::tuple<qint64, qint64, QString> order;
    int from = -1;
    int to = -1;
    int currency = -1;
    bool fromBalance = false; // whether the record has a balance of each endpoint
    bool toBalance = false;
    bool owned = false; // the record is the rows' alone: its balances move in place
    std::optional<qint64> seq;
};
Q_DECLARE_TYPEINFO(LedgerRowKey, Q_RELOCATABLE_TYPE);

// The live ledger entries of one record ("_from" or "_to") dated in one window, in the ledger's order
// (oldest first), with both running balances of each as the service worked them out.
//
// `apply` takes one frame of pushed entries in one ordered pass: the frame's entries of the window
// replace their rows, join at their place or leave, and the balances of the rows after each entry
// move by what it adds to (or, leaving, takes from) each row's endpoints in the row's currency, all
// in Money. A row whose "ledger_seq" reaches the write's number counts the write already and moves
// not; an entry pushed without a number (an archive of an entry archived already) changes no
// balance, unless its own row leaves the list (the rows counted it until then). An entry that is no
// row, pushed by a write the load read past (a late frame), changes nothing: the load counts it.
//
// A back-dated entry moves the balances of every later row, so that pass is a tight loop over
// numbers: the endpoints and currencies of the rows are kept as small numbers beside them, and the
// records the list owns (those of its load, handed over by `reset`, and the copies it made) have
// their balances moved in place. A record it shares with others (a pushed one, which every listener
// holds) is copied once, on its first move, and owned from then on.
class LedgerRows
{
public:
    using Records = QList<std::shared_ptr<LedgerModel>>;

    struct Window
    {
        QString record;
        qint64 start = 0; // milliseconds since the epoch, the first one in the window
        qint64 end = 0;   // the first one after it
    };

    const Window &window() const { return m_window; }
    // Oldest first.
    const Records &rows() const { return m_rows; }
    // Whether the rows hold a window (a load has answered).
    bool isValid() const { return m_valid; }

    // The rows of a load: the entries the window takes, sorted. With `owned`, the records are the
    // list's own (nobody else holds them), so their balances move in place. `readSeq` is the number
    // of the last write the load read past, as its page tells it (a load without rows has no row
    // to tell it).
    void reset(const Window &window, Records records, bool owned = false,
               std::optional<qint64> readSeq = std::nullopt);
    // Takes one frame of pushed entries; what changed.
    LedgerRowsChange apply(const Records &frame);
    // A copy for another list of the same window. From then on the two share their records, so
    // neither moves a balance in place: each copies a record on its first move.
    LedgerRows share();

    // Whether the entry is one of the window's: live, of the record, dated in the window.
    bool takes(const LedgerModel &entry) const;

private:
    using Order = std::tuple<qint64, qint64, QString>;

    using Key = LedgerRowKey;
    Key keyOf(const LedgerModel &entry, bool owned);
    // The number of a name of the rows; -1 for a name no row has.
    int nameOf(const QString &name) const { return m_names.value(name, -1); }
    int addName(const QString &name);
    // The row of the entry with that order, or where it would stand.
    qsizetype lowerBound(const Order &order) const;
    // Removes the rows `removed` (ascending) and puts the joining entries (sorted) at their places.
    void merge(LedgerRowsChange &change, const Records &joining);

    Window m_window;
    bool m_valid = false;
    // The fewest writes the load or a row of it counts: the load read past every write up to it, so
    // an entry such a write pushed that is not among the rows was no row of the window any more.
    std::optional<qint64> m_loadSeq;
    Records m_rows;
    QList<Key> m_keys;
    QHash<QString, Order> m_orders; // "_id" -> order of the row
    QHash<QString, int> m_names;    // endpoint or currency -> its number in the keys
};
