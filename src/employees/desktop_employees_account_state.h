#pragma once

#include "records/employee_model.h"
#include "utils/observable.h"

#include <QObject>
#include <QStringList>

#include <memory>

// What the employee's account page shows: the employee, kept current from the pushes of his
// record, and the content page ("summary", "attendance" or "files").
class DesktopEmployeesAccountState : public QObject
{
    Q_OBJECT
public:
    using Employee = std::shared_ptr<const EmployeeModel>;

    // The page keys the signed-in user may choose, in menu order ("files" for managers only).
    static QStringList pageKeys();
    // The title of a page by its key; "Başlık" for one without.
    static QString pageTitle(const QString &key);

    explicit DesktopEmployeesAccountState(Employee employee, QObject *parent = nullptr);

    Observable<Employee> &shownEmployee() { return m_shownEmployee; }
    QString employeeId() const;
    Observable<QString> &selectedPage() { return m_selectedPage; }

private:
    Observable<Employee> m_shownEmployee;
    Observable<QString> m_selectedPage{QStringLiteral("summary")};
};
