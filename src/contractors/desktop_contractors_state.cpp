/*
 * Wires the contractors page state. The filter, search and sort observables inherited from
 * SortedListPageState each feed ContractorsFilterModel. Any change to the global contractor list
 * recounts the active and passive totals, and each pushed batch of contractors is highlighted.
 */
#include "contractors/desktop_contractors_state.h"

#include "contractors/contractors_filter_model.h"
#include "contractors/contractors_list_model.h"
#include "utils/app_locale.h"

DesktopContractorsState::DesktopContractorsState(QObject *parent)
    : SortedListPageState<ContractorModel>(contractorListSortKey, parent),
      m_source(new ContractorsListModel(this)),
      m_model(new ContractorsFilterModel(m_source, m_sortManager, this))
{
    // Applied once here so the model matches the stored filter from the start; the listener covers
    // later changes.
    m_model->setFilter(m_filter.value());
    m_filter.listen(this, [this](const QString &filter) { m_model->setFilter(filter); });
    m_search.listen(this, [this](const QString &text) { m_model->setSearch(text); });
    m_currentSort.listen(this, [this] { m_model->resort(); });
    contractorList().listen(this, [this] { calculateStats(); });
    contractorChanges().listen(
        this, [this](const QList<std::shared_ptr<ContractorModel>> &changed) { highlightEach(changed); });
    // Counts the list as it stands at construction, before any change fires.
    calculateStats();
}

QString DesktopContractorsState::filterTitle(const QString &filter)
{
    const AppLocale l;
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Yükleniciler"), QStringLiteral("L355"));
    return l.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
}

void DesktopContractorsState::calculateStats()
{
    int active = 0;
    int passive = 0;
    for (const std::shared_ptr<ContractorModel> &contractor : contractorList().value()) {
        if (contractor)
            ++(contractor->archived.value_or(false) ? passive : active);
    }
    setCounts(active, passive);
}
