#include "employees/desktop_employees_account.h"

#include "records/employee_model.h"

DesktopEmployeesAccount::DesktopEmployeesAccount(std::shared_ptr<const EmployeeModel> employee,
                                                 QWidget *parent)
    : QWidget(parent), m_employee(std::move(employee))
{
    setObjectName(QStringLiteral("employeeAccount"));
}
