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

    // The groups by the numbers of their endpoint and currency (`number` gives -1 for a name no row
    // has: no row moves by that group), and the earliest order of all deltas.
    template<typename Number>
    QHash<quint64, const DeltaGroup *> numbered(const Number &number, std::optional<RowOrder> *earliest) const
    {
        QHash<quint64, const DeltaGroup *> groups;
        for (auto it = m_groups.cbegin(); it != m_groups.cend(); ++it) {
            const int endpoint = number(it.key());
            for (const DeltaGroup &group : *it) {
                const int currency = number(group.currency);
                if (endpoint < 0 || currency < 0 || group.deltas.empty())
                    continue;
                groups.insert(pairKey(endpoint, currency), &group);
                if (!*earliest || group.deltas.front().order < **earliest)
                    *earliest = group.deltas.front().order;
            }
        }
        return groups;
    }

    static quint64 pairKey(int endpoint, int currency)
    {
        return quint64(quint32(endpoint)) << 32 | quint32(currency);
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

int LedgerRows::addName(const QString &name)
{
    const auto found = m_names.constFind(name);
    if (found != m_names.cend())
        return *found;
    const int number = int(m_names.size());
    m_names.insert(name, number);
    return number;
}

// The most rows that leave or join one by one; past it the rows are merged in one pass.
constexpr qsizetype kInPlace = 8;

LedgerRows::Key LedgerRows::keyOf(const LedgerModel &entry, bool owned)
{
    Key key;
    key.order = ledgerOrder(entry);
    key.from = addName(entry.from.toString());
    key.to = addName(entry.to.toString());
    key.currency = addName(ledgerCurrency(entry));
    key.fromBalance = entry.fromBalance.isDouble();
    key.toBalance = entry.toBalance.isDouble();
    key.owned = owned;
    key.seq = entry.ledgerSeq;
    return key;
}

bool LedgerRows::takes(const LedgerModel &entry) const
{
    const QString &record = m_window.record;
    return !record.isEmpty() && isLiveBetween(entry, m_window.start, m_window.end) &&
           (entry.from.toString() == record || entry.to.toString() == record);
}

void LedgerRows::reset(const Window &window, Records records, bool owned, std::optional<qint64> readSeq)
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
    m_names.clear();
    m_loadSeq = readSeq;
    bool numbered = true;
    for (const std::shared_ptr<LedgerModel> &entry : std::as_const(m_rows)) {
        m_keys.append(keyOf(*entry, owned));
        m_orders.insert(entry->id.toString(), m_keys.last().order);
        const std::optional<qint64> &seq = m_keys.last().seq;
        numbered = numbered && seq.has_value();
        if (seq && (!m_loadSeq || *seq < *m_loadSeq))
            m_loadSeq = seq;
    }
    if (!numbered)
        m_loadSeq.reset(); // an older service: no row tells what the load read
}

LedgerRows LedgerRows::share()
{
    for (Key &key : m_keys)
        key.owned = false;
    return *this;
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
        } else if (seq && m_loadSeq && *seq <= *m_loadSeq) {
            continue; // written before the load read: not a row of the window then, nor now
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

    // 2. The rows merged with the joining entries.
    if (!change.removed.isEmpty() || !joining.isEmpty())
        merge(change, joining);

    // 3. The balances of every row the deltas reach, in the same order: a loop over numbers that
    // starts at the earliest delta, since no row before it moves.
    std::optional<RowOrder> earliest;
    const QHash<quint64, const DeltaGroup *> groups =
        deltas.numbered([this](const QString &name) { return nameOf(name); }, &earliest);
    if (groups.isEmpty())
        return change;
    const auto groupOf = [&groups](int endpoint, int currency) -> const DeltaGroup * {
        return groups.value(FrameDeltas::pairKey(endpoint, currency), nullptr);
    };
    qsizetype join = 0;
    const qsizetype first = lowerBound(*earliest);
    while (join < change.inserted.size() && change.inserted.at(join) < first)
        ++join;
    for (qsizetype row = first; row < m_rows.size(); ++row) {
        if (join < change.inserted.size() && change.inserted.at(join) == row) {
            ++join; // a joining entry's balances count its own write
            continue;
        }
        Key &key = m_keys[row];
        const DeltaGroup *fromGroup = groupOf(key.from, key.currency);
        const DeltaGroup *toGroup = groupOf(key.to, key.currency);
        if (!fromGroup && !toGroup)
            continue;
        const qint64 intoFrom = fromGroup && key.fromBalance ? fromGroup->shiftOf(key.order, key.seq) : 0;
        const qint64 intoTo = toGroup && key.toBalance ? toGroup->shiftOf(key.order, key.seq) : 0;
        if (intoFrom == 0 && intoTo == 0)
            continue;
        if (!key.owned) {
            // Shared with every listener of the push: moved in a copy, the list's own from now on.
            m_rows[row] = std::make_shared<LedgerModel>(*m_rows.at(row));
            key.owned = true;
        }
        LedgerModel &moved = *m_rows[row];
        if (intoFrom != 0)
            moved.fromBalance = movedBalance(moved.fromBalance, intoFrom);
        if (intoTo != 0)
            moved.toBalance = movedBalance(moved.toBalance, intoTo);
        if (change.firstMoved < 0)
            change.firstMoved = row;
        change.lastMoved = row;
    }
    return change;
}

void LedgerRows::merge(LedgerRowsChange &change, const Records &joining)
{
    QList<Key> joiningKeys;
    joiningKeys.reserve(joining.size());
    for (const std::shared_ptr<LedgerModel> &entry : joining)
        joiningKeys.append(keyOf(*entry, false));

    // A few rows: each leaves or joins in place (the later ones move up or down by one).
    if (change.removed.size() + joining.size() <= kInPlace) {
        for (auto it = change.removed.crbegin(); it != change.removed.crend(); ++it) {
            m_orders.remove(m_rows.at(*it)->id.toString());
            m_rows.removeAt(*it);
            m_keys.removeAt(*it);
        }
        // In order, each after the ones before it: its place is its final row.
        for (qsizetype join = 0; join < joining.size(); ++join) {
            const qsizetype row = lowerBound(joiningKeys.at(join).order);
            m_orders.insert(joining.at(join)->id.toString(), joiningKeys.at(join).order);
            m_rows.insert(row, joining.at(join));
            m_keys.insert(row, std::move(joiningKeys[join]));
            change.inserted.append(row);
        }
        return;
    }

    // Many: the rows and the joining entries merged in one pass. The rows leaving are forgotten
    // first: a joining entry may be one of them at another place in the order.
    for (const qsizetype row : std::as_const(change.removed))
        m_orders.remove(m_rows.at(row)->id.toString());
    Records rows;
    QList<Key> keys;
    rows.reserve(m_rows.size() + joining.size());
    keys.reserve(m_rows.size() + joining.size());
    qsizetype next = 0; // into change.removed
    qsizetype join = 0;
    for (qsizetype row = 0; row <= m_rows.size(); ++row) {
        const bool end = row == m_rows.size();
        if (!end && next < change.removed.size() && change.removed.at(next) == row) {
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
