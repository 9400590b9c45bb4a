#pragma once

#include "employees/employees_list_model.h"
#include "utils/global_state.h"

#include <QHash>
#include <QObject>

class DesktopNavigatorController;

// What the employees page shows: the filter ("active" or "inactive"), the search text, the sort order
// (kept under "employee_list_sort"), the rows, the counts over the whole list, and the employees
// highlighted for 800 ms after their push. The rows follow the global employee list, the filter, the
// search and the signed-in user's own login record (which may narrow the employees listed).
class DesktopEmployeesState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 800;

    explicit DesktopEmployeesState(QObject *parent = nullptr);

    static QString filterTitle(const QString &filter);

    DesktopNavigatorController *navigator() const { return m_navigator; }
    EmployeesListModel *model() const { return m_model; }
    Observable<QString> &filter() { return m_filter; }
    Observable<QString> &searchText() { return m_searchText; }
    Observable<SortOption> &sortOption() { return m_sortOption; }
    // Sets the order and stores it.
    void updateSortOption(SortOption option);

    QString filteredTitle() const { return filterTitle(m_filter.value()); }
    // The rows as shown, for the export.
    QList<EmployeeModel> shownEmployees() const;
    int activeCount() const { return m_activeCount; }
    int passiveCount() const { return m_passiveCount; }

    // Highlights the employee's row; each call ends on its own 800 ms later.
    void highlight(const QString &id);
    bool isHighlighted(const QString &id) const { return m_highlights.value(id) > 0; }

Q_SIGNALS:
    void countsChanged();
    void highlightChanged(const QString &id);

private:
    void calculateStats();
    void updateFilter();

    DesktopNavigatorController *m_navigator;
    Observable<QString> m_filter{QStringLiteral("active")};
    Observable<QString> m_searchText;
    EmployeeSortManager m_sortManager{SortOption::nameAsc, employeeListSortKey};
    Observable<SortOption> m_sortOption{SortOption::nameAsc};
    EmployeesListModel *m_model;
    QHash<QString, int> m_highlights;
    int m_activeCount = 0;
    int m_passiveCount = 0;
};
