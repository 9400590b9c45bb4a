#pragma once

#include "records/employee_model.h"
#include "utils/observable.h"
#include "utils/observable_map.h"

#include <QJsonObject>
#include <QList>
#include <QObject>

#include <memory>

// What the employee profile panel knows beyond the employee it shows: the employee whose login it
// looks up (kept current from the pushes), that login record as last found, and whether a lookup
// is under way.
class EmployeeProfileState : public QObject
{
    Q_OBJECT
public:
    using Employee = std::shared_ptr<const EmployeeModel>;

    explicit EmployeeProfileState(QObject *parent = nullptr);

    const Employee &shownEmployee() const { return m_shownEmployee; }
    void setShownEmployee(Employee employee) { m_shownEmployee = std::move(employee); }
    ObservableMap &loginData() { return m_loginData; }
    Observable<bool> &isLoading() { return m_isLoading; }

    // Whether the login record gives the employee access: it holds "user".
    bool hasAccess() const;

    // Looks the login record of the shown employee up again. A found record replaces the one
    // known; none found, or a failure, leaves it as it was.
    void load();
    // Takes the last pushed login record of the shown employee among `pushed`, as the lookup would.
    void takePushed(const QList<std::shared_ptr<QJsonObject>> &pushed);

private:
    Employee m_shownEmployee;
    ObservableMap m_loginData;
    Observable<bool> m_isLoading{false};
};
