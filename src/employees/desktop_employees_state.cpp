/*
 * Drives the employees list page as a sorted list state. Its model is built with the sort manager
 * and the current filter and search. The model is re-filtered whenever the filter, the search text
 * or the signed-in user's data changes. The active and passive counts are recomputed from the
 * whole global list on each change of that list, independently of the filter and the search.
 */
#include "employees/desktop_employees_state.h"

#include "utils/app_locale.h"

DesktopEmployeesState::DesktopEmployeesState(QObject *parent)
    : SortedListPageState<EmployeeModel>(employeeListSortKey, parent),
      m_model(new EmployeesListModel(m_sortManager,
                                     EmployeeListFilter::current(m_filter.value(), m_search.value()), this))
{
    // A change in any of the three sources rebuilds the model's filter from the current filter and
    // search values.
    for (ObservableBase *source :
         std::initializer_list<ObservableBase *>{&m_filter, &m_search, &currentUserData()})
        connect(source, &ObservableBase::changed, this, &DesktopEmployeesState::updateFilter);
    employeeList().listen(this, [this] { calculateStats(); });
    calculateStats();
}

QString DesktopEmployeesState::filterTitle(const QString &filter)
{
    const AppLocale l;
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Personeller"), QStringLiteral("L351"));
    return l.getLang(QStringLiteral("Personeller"), QStringLiteral("L381"));
}

void DesktopEmployeesState::updateSortOption(SortOption option)
{
    SortedListPageState<EmployeeModel>::updateSortOption(option);
    // The base class stores the new option first, so the model's refresh sorts by it.
    m_model->refresh();
}

QList<EmployeeModel> DesktopEmployeesState::shownEmployees() const
{
    QList<EmployeeModel> employees;
    // Copies the records in the model's shown order.
    for (const std::shared_ptr<EmployeeModel> &employee : m_model->shown())
        employees.append(*employee);
    return employees;
}

void DesktopEmployeesState::calculateStats()
{
    int active = 0;
    int passive = 0;
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        ++(employee && employee->archived ? passive : active);
    setCounts(active, passive);
}

void DesktopEmployeesState::updateFilter()
{
    m_model->setFilter(EmployeeListFilter::current(m_filter.value(), m_search.value()));
}
