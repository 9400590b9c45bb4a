/*
 * Mirrors a ledger list as a sorted snapshot: each change of the list re-sorts a copy and hands it
 * to setRows, and data() answers through PaymentsListModel's row formatter with the describe
 * function.
 */
#include "projects/ledger_by_date_list_model.h"

#include "project_widgets/payments_list_model.h"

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

// The roles must agree because data() hands every role to PaymentsListModel::rowData.
static_assert(int(LedgerByDateListModel::IdRole) == int(PaymentsListModel::IdRole));

QVariant LedgerByDateListModel::data(const QModelIndex &index, int role) const
{
    return PaymentsListModel::rowData(record(index.row()).get(), index, role, m_describe);
}
