#include "ledger/ledger_index.h"

#include "ledger/heap_bytes.h"

#include <tuple>

// The records an index shares with the reads after it (LedgerReadCache), and how a write's
// changes carry them over to its write count.

std::shared_ptr<const LedgerIndex::Records> LedgerIndex::records() const
{
    auto records =
        std::make_shared<Records>(Records{m_sequence, m_totals, m_spans, m_months, m_days, m_filled, 0, {}});
    weigh(*records);
    return records;
}

void LedgerIndex::weigh(Records &records)
{
    // The shared pointer's block with the records in it, then what each of them holds: one walk of
    // the records, none of the entries (each list knows its texts' bytes).
    qint64 bytes = HeapBytes::block(qint64(sizeof(Records)) + 16);
    bytes += HeapBytes::of(records.totals);
    for (auto it = records.totals.cbegin(); it != records.totals.cend(); ++it)
        bytes += HeapBytes::of(it.key()) + HeapBytes::of(it->build) + HeapBytes::of(it->spans);
    bytes += HeapBytes::of(records.spans);
    for (auto it = records.spans.cbegin(); it != records.spans.cend(); ++it)
        bytes += HeapBytes::of(it.key()) + HeapBytes::of(it->months);
    bytes += HeapBytes::of(records.months);
    for (auto it = records.months.cbegin(); it != records.months.cend(); ++it) {
        bytes += HeapBytes::of(it.key()) + it->entries.bytes() + HeapBytes::of(it->days) +
                 HeapBytes::of(it->unbuilt);
    }
    bytes += HeapBytes::of(records.days);
    for (auto it = records.days.cbegin(); it != records.days.cend(); ++it) {
        bytes += HeapBytes::of(it.key()) + HeapBytes::of(it->parts) + HeapBytes::of(it->changedParts);
        for (const Day::Part &part : it->parts)
            bytes += HeapBytes::of(part.id) + part.entries.bytes();
        for (const QString &id : it->changedParts)
            bytes += HeapBytes::of(id);
    }
    bytes += HeapBytes::of(records.filled);
    for (auto it = records.filled.cbegin(); it != records.filled.cend(); ++it) {
        bytes += HeapBytes::of(it.key()) + HeapBytes::of(it->currency) + HeapBytes::of(it->from) +
                 HeapBytes::of(it->to);
    }
    records.bytes = bytes;
}

qint64 LedgerIndex::Entries::textBytes(const DayEntry &entry)
{
    return HeapBytes::of(entry.key) + HeapBytes::of(entry.currency);
}

qint64 LedgerIndex::Entries::bytes() const
{
    qint64 bytes = HeapBytes::of(m_list) + m_textBytes + HeapBytes::of(m_sums);
    for (auto it = m_sums.cbegin(); it != m_sums.cend(); ++it)
        bytes += HeapBytes::of(it.key()) + HeapBytes::of(*it);
    return bytes;
}

void LedgerIndex::adopt(const Records &records)
{
    m_sequence = records.sequence;
    m_sequenceRead = true;
    m_totals = records.totals;
    m_spans = records.spans;
    m_months = records.months;
    m_days = records.days;
    m_filled = records.filled;
    m_monthEnds.clear(); // added up from the records this index held before
}

void LedgerIndex::countMoved(const DayEntry &entry, const QString &endpoint)
{
    QHash<QString, DayEntry> &first = m_moved[endpoint];
    const auto it = first.constFind(entry.currency);
    if (it == first.constEnd() || entry < *it)
        first.insert(entry.currency, entry);
}

bool LedgerIndex::Records::moves(const QString &endpoint, const Filled &filled, const QString &key) const
{
    const auto ofEndpoint = moved.constFind(endpoint);
    if (ofEndpoint == moved.constEnd())
        return false;
    const auto first = ofEndpoint->constFind(filled.currency);
    // At or after it in the ledger's order (see DayEntry).
    return first != ofEndpoint->constEnd() && std::tie(filled.date, filled.createdAt, key) >=
                                                  std::tie(first->date, first->createdAt, first->key);
}

std::shared_ptr<LedgerIndex::Records> LedgerIndex::advanced(const Records &kept, const Records &changed)
{
    auto records = std::make_shared<Records>(kept);
    records->sequence = changed.sequence;
    records->moved.clear();
    for (auto it = changed.totals.cbegin(); it != changed.totals.cend(); ++it)
        records->totals.insert(it.key(), it.value());
    for (auto it = changed.spans.cbegin(); it != changed.spans.cend(); ++it)
        records->spans.insert(it.key(), it.value());
    for (auto it = changed.months.cbegin(); it != changed.months.cend(); ++it)
        records->months.insert(it.key(), it.value());
    for (auto it = changed.days.cbegin(); it != changed.days.cend(); ++it)
        records->days.insert(it.key(), it.value());
    // A balance answered before moves only when the write counted an entry of its currency on one
    // of its endpoints at or before it in the ledger's order; the others hold at the new count.
    // Found through const access first: the answered balances are copied only when some moved.
    QStringList movedKeys;
    for (auto it = kept.filled.cbegin(); it != kept.filled.cend(); ++it) {
        if (changed.moves(it->from, *it, it.key()) || changed.moves(it->to, *it, it.key()))
            movedKeys << it.key();
    }
    for (const QString &key : std::as_const(movedKeys))
        records->filled.remove(key);
    weigh(*records);
    return records;
}
