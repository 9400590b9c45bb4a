/*
 * Narrows and orders the global contractor list for the contractors page. `filterAcceptsRow`
 * applies the archive filter and the folded search to each source record, and `lessThan` hands
 * pairs of records to the shared sort manager with the creation date and the name as keys. The
 * setters re-filter only when the stored value really changes. `resort` must be called after the
 * sort manager's order changes, as the proxy is not told of that itself. `contractor` and `shown`
 * map proxy rows back to source records.
 */
#include "contractors/contractors_filter_model.h"

#include "contractors/contractors_list_model.h"
#include "records/contractor_model.h"
#include "utils/search_text.h"

namespace {

QVariant createdAt(const std::shared_ptr<ContractorModel> &contractor)
{
    // A missing date becomes an invalid `QVariant`, passed on to the sort manager as it is.
    return contractor->createdAt ? QVariant(*contractor->createdAt) : QVariant();
}

QString contractorNameOf(const std::shared_ptr<ContractorModel> &contractor)
{
    return contractor->name.value_or(QString());
}

} // namespace

ContractorsFilterModel::ContractorsFilterModel(
    ContractorsListModel *source, const SortManager<std::shared_ptr<ContractorModel>> &sortManager,
    QObject *parent)
    : QSortFilterProxyModel(parent), m_source(source), m_sortManager(sortManager)
{
    setSourceModel(source);
    // Dynamic sorting re-filters and re-sorts rows as the source list changes; `sort(0)` turns
    // sorting on.
    setDynamicSortFilter(true);
    sort(0);
}

void ContractorsFilterModel::setFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    m_filter = filter;
    invalidateFilter();
}

void ContractorsFilterModel::setSearch(const QString &search)
{
    // The search is folded once here, so each row compares against folded text; two inputs that
    // fold to the same text do not re-filter.
    const QString lowered = SearchText::fold(search);
    if (lowered == m_search)
        return;
    m_search = lowered;
    invalidateFilter();
}

void ContractorsFilterModel::resort()
{
    // `invalidate` rather than `invalidateFilter`: it redoes the sorting as well as the filtering.
    invalidate();
}

std::shared_ptr<ContractorModel> ContractorsFilterModel::contractor(int row) const
{
    if (row < 0 || row >= rowCount())
        return nullptr;
    // Proxy row, then source row through `mapToSource`, then the record at that source row.
    return m_source->record(mapToSource(index(row, 0)).row());
}

QList<std::shared_ptr<ContractorModel>> ContractorsFilterModel::shown() const
{
    QList<std::shared_ptr<ContractorModel>> rows;
    rows.reserve(rowCount());
    for (int row = 0; row < rowCount(); ++row)
        rows.append(contractor(row));
    return rows;
}

bool ContractorsFilterModel::filterAcceptsRow(int sourceRow, const QModelIndex &) const
{
    const std::shared_ptr<ContractorModel> contractor = m_source->record(sourceRow);
    if (!contractor)
        return false;
    // A contractor without an archive flag counts as active.
    const bool archived = contractor->archived.value_or(false);
    // Only "active" and "inactive" narrow the list; any other value, the empty string included,
    // keeps both kinds.
    if ((m_filter == QLatin1String("active") && archived) ||
        (m_filter == QLatin1String("inactive") && !archived))
        return false;
    return m_search.isEmpty() || (contractor->name && SearchText::contains(*contractor->name, m_search));
}

bool ContractorsFilterModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const std::shared_ptr<ContractorModel> a = m_source->record(left.row());
    const std::shared_ptr<ContractorModel> b = m_source->record(right.row());
    // A missing record compares as not less either way, so it ranks as equal to the other.
    if (!a || !b)
        return false;
    return m_sortManager.lessThan(a, b, createdAt, contractorNameOf);
}
