#pragma once

#include <QWidget>

#include <memory>

struct EmployeeModel;

// The employee's account page, opened from a row of the employees page. For now a plain page under
// the employee's name in the page frame.
class DesktopEmployeesAccount : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopEmployeesAccount(std::shared_ptr<const EmployeeModel> employee,
                                     QWidget *parent = nullptr);

    const std::shared_ptr<const EmployeeModel> &employee() const { return m_employee; }

private:
    std::shared_ptr<const EmployeeModel> m_employee;
};
