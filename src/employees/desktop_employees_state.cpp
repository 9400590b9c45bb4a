#include "employees/desktop_employees_state.h"

#include "records/employee_model.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/app_locale.h"

#include <QTimer>

DesktopEmployeesState::DesktopEmployeesState(QObject *parent)
    : QObject(parent), m_navigator(new DesktopNavigatorController(this))
{
    // The stored order applies from the first build.
    m_sortManager.loadSortPreference();
    m_sortOption.set(m_sortManager.currentSort());
    m_model = new EmployeesListModel(
        m_sortManager, EmployeeListFilter::current(m_filter.value(), m_searchText.value()), this);
    for (ObservableBase *source :
         std::initializer_list<ObservableBase *>{&m_filter, &m_searchText, &currentUserData()})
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
    m_sortManager.setCurrentSort(option);
    m_sortManager.saveSortPreference();
    m_sortOption.set(option);
    m_model->refresh();
}

QList<EmployeeModel> DesktopEmployeesState::shownEmployees() const
{
    QList<EmployeeModel> employees;
    for (const std::shared_ptr<EmployeeModel> &employee : m_model->shown())
        employees.append(*employee);
    return employees;
}

void DesktopEmployeesState::highlight(const QString &id)
{
    if (id.isEmpty())
        return;
    ++m_highlights[id];
    Q_EMIT highlightChanged(id);
    QTimer::singleShot(kHighlightMs, this, [this, id] {
        if (--m_highlights[id] <= 0)
            m_highlights.remove(id);
        Q_EMIT highlightChanged(id);
    });
}

void DesktopEmployeesState::calculateStats()
{
    int active = 0;
    int passive = 0;
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value())
        ++(employee && employee->archived ? passive : active);
    if (active == m_activeCount && passive == m_passiveCount)
        return;
    m_activeCount = active;
    m_passiveCount = passive;
    Q_EMIT countsChanged();
}

void DesktopEmployeesState::updateFilter()
{
    m_model->setFilter(EmployeeListFilter::current(m_filter.value(), m_searchText.value()));
}
