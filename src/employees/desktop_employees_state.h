#pragma once

#include "employees/employees_list_model.h"
#include "records/employee_model.h"
#include "shell/navigator/list_page_state.h"

// What the employees page shows: the filter ("active" or "inactive"), the search text, the sort order
// (kept under "employee_list_sort"), the rows, the counts over the whole list, and the employees
// highlighted for 800 ms after their push. The rows follow the global employee list, the filter, the
// search and the signed-in user's own login record (which may narrow the employees listed).
class DesktopEmployeesState : public SortedListPageState<EmployeeModel>
{
    Q_OBJECT
public:
    explicit DesktopEmployeesState(QObject *parent = nullptr);

    static QString filterTitle(const QString &filter);

    EmployeesListModel *model() const { return m_model; }
    void updateSortOption(SortOption option) override;

    QString filteredTitle() const { return filterTitle(m_filter.value()); }
    // The rows as shown, for the export.
    QList<EmployeeModel> shownEmployees() const;

private:
    void calculateStats();
    void updateFilter();

    EmployeesListModel *m_model;
};
