/*
 * Filters a `RecordList` of ledger entries down to those in one currency. `m_rows` holds the shown
 * records and `m_listRows` holds each one's index in the source list; the two stay parallel and in
 * ascending order. `follow` turns each single source change into a one-row insert, a one-row
 * remove or a `dataChanged`, shifting the stored source indices as it goes. `rebuild` resets
 * everything on a full reset, on a change of currency, and on a replacement that changes which
 * records show.
 */
#include "accounts/currency_ledger_model.h"

#include "accounts/currency_filter_box.h"

#include <algorithm>

CurrencyLedgerModel::CurrencyLedgerModel(RecordList<LedgerModel> &ledgers, const QString &currency,
                                         QObject *parent)
    : QAbstractListModel(parent), m_ledgers(ledgers), m_currency(currency)
{
    // `follow` reads `lastChange()`, so it relies on being called once for each change of the
    // list.
    ledgers.listen(this, [this] { follow(); });
    rebuild();
}

void CurrencyLedgerModel::setCurrency(const QString &currency)
{
    if (currency == m_currency)
        return;
    m_currency = currency;
    rebuild();
}

int CurrencyLedgerModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant CurrencyLedgerModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<LedgerModel> entry = record(index.row());
    if (!entry || !index.isValid())
        return {};
    if (role == IdRole)
        return entry->id.toString();
    if (role == Qt::AccessibleTextRole)
        return entry->description.toString();
    return {};
}

std::shared_ptr<LedgerModel> CurrencyLedgerModel::record(int row) const
{
    // Out-of-range rows, -1 included, give null.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : nullptr;
}

int CurrencyLedgerModel::rowOf(const QString &id) const
{
    if (id.isEmpty())
        return -1;
    // The search is linear. The first row with a matching "_id" wins.
    for (qsizetype row = 0; row < m_rows.size(); ++row) {
        if (m_rows.at(row)->id.toString() == id)
            return int(row);
    }
    return -1;
}

bool CurrencyLedgerModel::shows(const LedgerModel &record) const
{
    return ledgerCurrency(record) == m_currency;
}

qsizetype CurrencyLedgerModel::firstRowFrom(qsizetype listRow) const
{
    // Binary search works here because `m_listRows` is ascending. For {1, 4, 7} and a list row of
    // 5, it returns 2.
    return std::lower_bound(m_listRows.cbegin(), m_listRows.cend(), listRow) - m_listRows.cbegin();
}

void CurrencyLedgerModel::follow()
{
    const ListChange change = m_ledgers.lastChange();
    switch (change.kind) {
    case ListChange::Reset:
        rebuild();
        return;
    case ListChange::Appended:
    case ListChange::Inserted: {
        // Stored indices at or after the insertion point move up by one. With {1, 4, 7} and an
        // insert at 4, `at` is 1 and the indices become {1, 5, 8}. When the new record shows, it
        // then goes in at row 1, giving {1, 4, 5, 8}.
        const qsizetype at = firstRowFrom(change.row);
        for (qsizetype row = at; row < m_listRows.size(); ++row)
            ++m_listRows[row];
        const std::shared_ptr<LedgerModel> &entry = m_ledgers.at(change.row);
        // A record that does not show still needed the shift above, because it moved the records
        // after it.
        if (!shows(*entry))
            return;
        beginInsertRows({}, int(at), int(at));
        m_rows.insert(at, entry);
        m_listRows.insert(at, change.row);
        endInsertRows();
        return;
    }
    case ListChange::Removed: {
        const qsizetype at = firstRowFrom(change.row);
        // The removed record was shown only if a stored index matches it exactly.
        const bool shown = at < m_listRows.size() && m_listRows.at(at) == change.row;
        // Only indices after the removed record move down. The removed record's own entry is
        // dropped below rather than shifted.
        for (qsizetype row = shown ? at + 1 : at; row < m_listRows.size(); ++row)
            --m_listRows[row];
        if (!shown)
            return;
        beginRemoveRows({}, int(at), int(at));
        m_rows.removeAt(at);
        m_listRows.removeAt(at);
        endRemoveRows();
        return;
    }
    case ListChange::Replaced: {
        const qsizetype first = firstRowFrom(change.row);
        // The rows from `first` up to `end` are the shown rows whose source index lies inside the
        // replaced run.
        const qsizetype end = firstRowFrom(change.row + change.count);
        // Every row of the run shown and each the same record as before (balances moved in place by a
        // back-dated entry): which rows show cannot have changed.
        bool same = end - first == change.count;
        for (qsizetype row = first; row < end && same; ++row)
            same = m_rows.at(row) == m_ledgers.at(m_listRows.at(row));
        if (same) {
            if (end > first)
                Q_EMIT dataChanged(index(int(first)), index(int(end - 1)));
            return;
        }
        qsizetype shownNow = 0;
        // Counts the records of the run that show now.
        for (qsizetype listRow = change.row; listRow < change.row + change.count; ++listRow)
            shownNow += shows(*m_ledgers.at(listRow)) ? 1 : 0;
        // Marks -1 as soon as a currently shown record no longer shows. Equal counts with no
        // record dropping out means the same rows show as before.
        for (qsizetype row = first; row < end && shownNow == end - first; ++row) {
            if (!shows(*m_ledgers.at(m_listRows.at(row))))
                shownNow = -1;
        }
        // A replacement that changed a record's currency changes which rows show.
        if (shownNow != end - first) {
            rebuild();
            return;
        }
        // The rows are unchanged, so only the record pointers are refreshed, and views keep their
        // place.
        for (qsizetype row = first; row < end; ++row)
            m_rows[row] = m_ledgers.at(m_listRows.at(row));
        if (end > first)
            Q_EMIT dataChanged(index(int(first)), index(int(end - 1)));
        return;
    }
    }
}

void CurrencyLedgerModel::rebuild()
{
    beginResetModel();
    m_rows.clear();
    m_listRows.clear();
    // Indices are taken from the full list, so `m_listRows` starts out ascending and
    // `firstRowFrom` can rely on it.
    const QList<std::shared_ptr<LedgerModel>> &entries = m_ledgers.value();
    for (qsizetype listRow = 0; listRow < entries.size(); ++listRow) {
        if (shows(*entries.at(listRow))) {
            m_rows.append(entries.at(listRow));
            m_listRows.append(listRow);
        }
    }
    endResetModel();
}
