#include "server/ledger_rows.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

using RowOrder = std::tuple<qint64, qint64, QString>;

// What one pushed entry adds to one endpoint's balance in one currency, from its place in the order
// on, as of the ledger write numbered `seq`.
struct PushedDelta
{
    RowOrder order;
    qint64 units;
    std::optional<qint64> seq;
    // An own row leaving: its effect leaves the rows after it even when the push bears no number.
    bool leaving;
};

// Whether a row with `rowSeq` counts the delta already.
bool countsDelta(const std::optional<qint64> &rowSeq, const PushedDelta &delta)
{
    if (!rowSeq)
        return false; // an older service: every push moves
    if (delta.seq)
        return *delta.seq <= *rowSeq;
    // A push without a number changes no balance the service works out.
    return !delta.leaving;
}

// The deltas of one endpoint in one currency, in the ledger's order, with their running sums.
struct DeltaGroup
{
    QString currency;
    std::vector<PushedDelta> deltas;
    std::vector<qint64> sums; // sums[i]: the units of deltas[0..i)
    bool allNumbered = true;
    qint64 minSeq = std::numeric_limits<qint64>::max();
    qint64 maxSeq = std::numeric_limits<qint64>::min();

    void finish()
    {
        std::stable_sort(deltas.begin(), deltas.end(),
                         [](const PushedDelta &a, const PushedDelta &b) { return a.order < b.order; });
        sums.assign(1, 0);
        for (const PushedDelta &delta : deltas) {
            sums.push_back(sums.back() + delta.units);
            if (delta.seq) {
                minSeq = std::min(minSeq, *delta.seq);
                maxSeq = std::max(maxSeq, *delta.seq);
            } else {
                allNumbered = false;
            }
        }
    }

    // What moves the balance of a row at `order` with `rowSeq`: the deltas before it it does not count.
    qint64 shiftOf(const RowOrder &order, const std::optional<qint64> &rowSeq) const
    {
        const auto before =
            std::lower_bound(deltas.begin(), deltas.end(), order,
                             [](const PushedDelta &delta, const RowOrder &at) { return delta.order < at; });
        const std::size_t count = std::size_t(before - deltas.begin());
        if (count == 0)
            return 0;
        if (!rowSeq || (allNumbered && minSeq > *rowSeq))
            return sums[count];
        if (allNumbered && maxSeq <= *rowSeq)
            return 0;
        qint64 shift = 0;
        for (std::size_t i = 0; i < count; ++i) {
            if (!countsDelta(rowSeq, deltas[i]))
                shift += deltas[i].units;
        }
        return shift;
    }
};

// The groups of a frame by endpoint; an endpoint has a group per currency.
class FrameDeltas
{
public:
    void add(const LedgerModel &entry, int sign, std::optional<qint64> seq, bool leaving)
    {
        const qint64 units = ledgerValue(entry).units() * sign;
        if (units == 0)
            return;
        const RowOrder order = ledgerOrder(entry);
        const QString currency = ledgerCurrency(entry);
        group(entry.from.toString(), currency).deltas.push_back({order, -units, seq, leaving});
        group(entry.to.toString(), currency).deltas.push_back({order, units, seq, leaving});
    }

    void finish()
    {
        for (auto &groups : m_groups)
            for (DeltaGroup &group : groups)
                group.finish();
    }

    bool isEmpty() const { return m_groups.isEmpty(); }

    const DeltaGroup *find(const QString &endpoint, const QString &currency) const
    {
        const auto groups = m_groups.constFind(endpoint);
        if (groups == m_groups.cend())
            return nullptr;
        for (const DeltaGroup &group : *groups) {
            if (group.currency == currency)
                return &group;
        }
        return nullptr;
    }

private:
    DeltaGroup &group(const QString &endpoint, const QString &currency)
    {
        QList<DeltaGroup> &groups = m_groups[endpoint];
        for (DeltaGroup &group : groups) {
            if (group.currency == currency)
                return group;
        }
        groups.append(DeltaGroup{currency, {}, {}});
        return groups.last();
    }

    QHash<QString, QList<DeltaGroup>> m_groups;
};

// `balance` moved by `units`.
QJsonValue movedBalance(const QJsonValue &balance, qint64 units)
{
    return (Money::fromJson(balance) + Money::fromUnits(units)).toJson();
}

} // namespace

LedgerRows::Key LedgerRows::keyOf(const LedgerModel &entry)
{
    return {ledgerOrder(entry), entry.from.toString(), entry.to.toString(), ledgerCurrency(entry),
            entry.ledgerSeq};
}

bool LedgerRows::takes(const LedgerModel &entry) const
{
    const QString &record = m_window.record;
    return !record.isEmpty() && isLiveBetween(entry, m_window.start, m_window.end) &&
           (entry.from.toString() == record || entry.to.toString() == record);
}

void LedgerRows::reset(const Window &window, Records records)
{
    m_window = window;
    m_valid = true;
    records.removeIf([this](const std::shared_ptr<LedgerModel> &entry) { return !entry || !takes(*entry); });
    sortOldestFirst(records);
    m_rows = std::move(records);
    m_keys.clear();
    m_keys.reserve(m_rows.size());
    m_orders.clear();
    m_orders.reserve(m_rows.size());
    for (const std::shared_ptr<LedgerModel> &entry : std::as_const(m_rows)) {
        m_keys.append(keyOf(*entry));
        m_orders.insert(entry->id.toString(), m_keys.last().order);
    }
}

qsizetype LedgerRows::lowerBound(const Order &order) const
{
    return std::lower_bound(m_keys.cbegin(), m_keys.cend(), order,
                            [](const Key &key, const Order &at) { return key.order < at; }) -
           m_keys.cbegin();
}

LedgerRowsChange LedgerRows::apply(const Records &frame)
{
    LedgerRowsChange change;
    if (!m_valid)
        return change;

    // 1. What the frame does: rows that leave, entries that join, deltas of the balances.
    FrameDeltas deltas;
    Records joining;
    QList<QString> seen;
    for (const std::shared_ptr<LedgerModel> &entry : frame) {
        const QString id = entry ? entry->id.toString() : QString();
        if (id.isEmpty() || seen.contains(id))
            continue;
        seen.append(id);
        const std::optional<qint64> seq = entry->ledgerSeq;
        qsizetype row = -1;
        if (const auto order = m_orders.constFind(id); order != m_orders.cend())
            row = lowerBound(*order);
        if (row >= m_rows.size())
            row = -1;
        if (row >= 0) {
            const std::optional<qint64> &rowSeq = m_keys.at(row).seq;
            if (seq && rowSeq && *seq <= *rowSeq)
                continue; // the row is as new as the push
            change.removed.append(row);
            deltas.add(*m_rows.at(row), -1, seq, true);
        }
        const bool archived = entry->archived.value_or(false);
        if (takes(*entry)) {
            joining.append(entry);
            deltas.add(*entry, 1, seq, false);
        } else if (row < 0) {
            // An entry of the window that is gone already moves nothing; any other moves the rows
            // after it (one dated before the window moves every row: a push carries only the
            // entries written, never the later ones).
            const qint64 date = entry->date.toInteger();
            const bool ofWindow =
                (entry->from.toString() == m_window.record || entry->to.toString() == m_window.record) &&
                entry->date.isDouble() && date >= m_window.start && date < m_window.end;
            if (!(archived && ofWindow))
                deltas.add(*entry, archived ? -1 : 1, seq, false);
        }
    }
    if (change.removed.isEmpty() && joining.isEmpty() && deltas.isEmpty())
        return change;
    deltas.finish();
    std::sort(change.removed.begin(), change.removed.end());
    sortOldestFirst(joining);

    // 2. The rows merged with the joining entries, in one pass.
    if (!change.removed.isEmpty() || !joining.isEmpty()) {
        Records rows;
        QList<Key> keys;
        rows.reserve(m_rows.size() + joining.size());
        keys.reserve(m_rows.size() + joining.size());
        qsizetype next = 0; // into change.removed
        qsizetype join = 0;
        QList<Key> joiningKeys;
        joiningKeys.reserve(joining.size());
        for (const std::shared_ptr<LedgerModel> &entry : std::as_const(joining))
            joiningKeys.append(keyOf(*entry));
        for (qsizetype row = 0; row <= m_rows.size(); ++row) {
            const bool end = row == m_rows.size();
            if (!end && next < change.removed.size() && change.removed.at(next) == row) {
                m_orders.remove(m_rows.at(row)->id.toString());
                ++next;
                continue;
            }
            while (join < joining.size() && (end || joiningKeys.at(join).order < m_keys.at(row).order)) {
                change.inserted.append(rows.size());
                m_orders.insert(joining.at(join)->id.toString(), joiningKeys.at(join).order);
                rows.append(joining.at(join));
                keys.append(std::move(joiningKeys[join]));
                ++join;
            }
            if (end)
                break;
            rows.append(std::move(m_rows[row]));
            keys.append(std::move(m_keys[row]));
        }
        m_rows = std::move(rows);
        m_keys = std::move(keys);
    }

    // 3. The balances of every row the deltas reach, in the same order.
    if (!deltas.isEmpty()) {
        qsizetype join = 0;
        for (qsizetype row = 0; row < m_rows.size(); ++row) {
            if (join < change.inserted.size() && change.inserted.at(join) == row) {
                ++join; // a joining entry's balances count its own write
                continue;
            }
            const Key &key = m_keys.at(row);
            const LedgerModel &entry = *m_rows.at(row);
            qint64 intoFrom = 0;
            qint64 intoTo = 0;
            if (const DeltaGroup *group = deltas.find(key.from, key.currency);
                group && entry.fromBalance.isDouble())
                intoFrom = group->shiftOf(key.order, key.seq);
            if (const DeltaGroup *group = deltas.find(key.to, key.currency);
                group && entry.toBalance.isDouble())
                intoTo = group->shiftOf(key.order, key.seq);
            if (intoFrom == 0 && intoTo == 0)
                continue;
            // Rows are shared: the moved one is a copy.
            auto copy = std::make_shared<LedgerModel>(entry);
            if (intoFrom != 0)
                copy->fromBalance = movedBalance(entry.fromBalance, intoFrom);
            if (intoTo != 0)
                copy->toBalance = movedBalance(entry.toBalance, intoTo);
            m_rows[row] = std::move(copy);
            if (change.firstMoved < 0)
                change.firstMoved = row;
            change.lastMoved = row;
        }
    }
    return change;
}
