#pragma once

#include "records/contractor_model.h"
#include "shell/navigator/list_page_state.h"

class ContractorsFilterModel;
class ContractorsListModel;

// What the contractors page shows: every contractor of the global list in `ContractorsListModel`,
// narrowed by the filter ("active" or "inactive") and the search text and put in the sort order
// (kept under "contractor_list_sort") by `ContractorsFilterModel`; the counts of active and passive
// contractors over the whole global list, and the contractors highlighted for 800 ms after their
// push.
class DesktopContractorsState : public SortedListPageState<ContractorModel>
{
    Q_OBJECT
public:
    explicit DesktopContractorsState(QObject *parent = nullptr);

    // The list title of a filter.
    static QString filterTitle(const QString &filter);

    ContractorsListModel *sourceModel() const { return m_source; }
    // The rows as the page shows them.
    ContractorsFilterModel *model() const { return m_model; }
    QString filteredTitle() const { return filterTitle(m_filter.value()); }

private:
    void calculateStats();

    ContractorsListModel *m_source;
    ContractorsFilterModel *m_model;
};
