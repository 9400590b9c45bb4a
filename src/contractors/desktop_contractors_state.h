#pragma once

#include "records/contractor_model.h"
#include "utils/global_state.h"
#include "utils/sort_manager.h"

#include <QObject>

class DesktopNavigatorController;

// What the contractors page shows beyond its rows: the filter ("active" or "inactive"), the search
// text, the sort order (kept under "contractor_list_sort"), the counts of active and passive
// contractors over the whole global list, and the contractor highlighted for 800 ms after its push.
class DesktopContractorsState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 800;

    explicit DesktopContractorsState(QObject *parent = nullptr);

    // The list title of a filter.
    static QString filterTitle(const QString &filter);

    DesktopNavigatorController *navigator() const { return m_navigator; }
    Observable<QString> &filter() { return m_filter; }
    Observable<QString> &search() { return m_search; }
    Observable<QString> &highlightedId() { return m_highlightedId; }
    Observable<SortOption> &sortOption() { return m_sortOption; }
    const SortManager<std::shared_ptr<ContractorModel>> &sortManager() const { return m_sortManager; }
    // Sets the order and stores it.
    void updateSortOption(SortOption option);

    QString getFilteredTitle() const { return filterTitle(m_filter.value()); }
    int activeCount() const { return m_activeCount; }
    int passiveCount() const { return m_passiveCount; }

Q_SIGNALS:
    void countsChanged();

private:
    void calculateStats();
    void highlight(const QString &id);

    DesktopNavigatorController *m_navigator;
    Observable<QString> m_filter{QStringLiteral("active")};
    Observable<QString> m_search;
    Observable<QString> m_highlightedId;
    SortManager<std::shared_ptr<ContractorModel>> m_sortManager{SortOption::nameAsc, contractorListSortKey};
    Observable<SortOption> m_sortOption{SortOption::nameAsc};
    int m_activeCount = 0;
    int m_passiveCount = 0;
};
