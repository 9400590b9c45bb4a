#include "projects/ledger_by_date_list_model.h"

#include "records/ledger_model.h"

#include <algorithm>
#include <utility>

LedgerByDateListModel::LedgerByDateListModel(RecordList<LedgerModel> &entries, Describe describe,
                                             QObject *parent)
    : SnapshotListModel<LedgerModel>(parent), m_entries(entries), m_describe(std::move(describe))
{
    entries.listen(this, [this] { sortRows(); });
    sortRows();
}

void LedgerByDateListModel::sortRows()
{
    QList<std::shared_ptr<LedgerModel>> rows = m_entries.value();
    std::stable_sort(rows.begin(), rows.end(),
                     [](const auto &a, const auto &b) { return a->date.toDouble() > b->date.toDouble(); });
    setRows(rows);
}

QVariant LedgerByDateListModel::data(const QModelIndex &index, int role) const
{
    const std::shared_ptr<LedgerModel> entry = record(index.row());
    if (!entry || index.column() != 0)
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
        return m_describe(*entry);
    case IdRole:
        return entry->id.toString();
    default:
        return {};
    }
}
