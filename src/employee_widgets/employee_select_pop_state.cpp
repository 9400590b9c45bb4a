/*
 * Holds the picker's selection and search text. The selection list may be the caller's own, and
 * taps change it in place; listedEmployees rebuilds the filtered, sorted employee list from the
 * global list on every call.
 */
#include "employee_widgets/employee_select_pop_state.h"

#include "records/employee_model.h"
#include "utils/global_state.h"
#include "utils/name_order.h"
#include "utils/search_text.h"

EmployeeSelectPopState::EmployeeSelectPopState(std::shared_ptr<QStringList> selectedIds, QObject *parent)
    : QObject(parent), m_selected(selectedIds ? std::move(selectedIds) : std::make_shared<QStringList>())
{}

void EmployeeSelectPopState::setSearchText(const QString &text)
{
    m_searchText = text;
}

QList<EmployeeSelectPopState::Employee> EmployeeSelectPopState::listedEmployees() const
{
    const QString search = SearchText::fold(m_searchText);
    QList<Employee> listed;
    for (const std::shared_ptr<EmployeeModel> &employee : employeeList().value()) {
        // Null, archived, unnamed or empty-named employees are never listed.
        if (!employee || employee->archived || !employee->name || employee->name->isEmpty())
            continue;
        if (SearchText::contains(*employee->name, search))
            listed.append(employee);
    }
    // Sorted by name, with the id as a second accessor.
    NameOrder::sort(
        listed, [](const Employee &employee) { return *employee->name; },
        [](const Employee &employee) { return employee->id.value_or(QString()); });
    return listed;
}

void EmployeeSelectPopState::onEmployeeTap(const QString &id)
{
    if (!m_selected->removeOne(id))
        m_selected->append(id);
    // Emitted for every tap, ticking or unticking.
    Q_EMIT selectionChanged();
}
