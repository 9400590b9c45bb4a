#pragma once

#include "employees/employee_account_figures.h"
#include "records/employee_model.h"
#include "utils/observable.h"

#include <QDateTime>
#include <QObject>

#include <memory>
#include <optional>

class MonthLoader;

// What the employee's monthly summary shows: the month's ledger records of the employee (newest
// first), the chosen currency and the state of the load. Loads run again for a new month, for
// every push of this employee and after a reconnection; the currency only filters what is loaded.
// While a load runs, or after one failed, no figure is known (each reads 0 here; the view shows that
// they are awaited instead) and the calendars keep the records held.
class EmployeeAccountSummaryState : public QObject
{
    Q_OBJECT
public:
    explicit EmployeeAccountSummaryState(std::shared_ptr<const EmployeeModel> employee,
                                         QObject *parent = nullptr);
    ~EmployeeAccountSummaryState() override;

    const EmployeeModel &employee() const { return *m_employee; }
    QString employeeId() const;
    // The employee as last pushed; neither the month nor the currency changes.
    void setEmployee(std::shared_ptr<const EmployeeModel> employee);

    Observable<QString> &filterCurrency() { return m_filterCurrency; }
    MonthLoader &loader() const { return *m_loader; }
    const EmployeeAccountFigures::Records &records() const { return m_records; }
    bool isLoading() const;
    // The figures are those of the month chosen: its latest load was answered.
    bool isLoaded() const;

    // Shows the month of `date` (now when none) and loads it.
    void setMonthDates(const std::optional<QDateTime> &date = std::nullopt);
    void getTallet();

    // The figures of the chosen currency; all 0 unless the last load succeeded.
    Money earnings() const;
    Money payments() const;
    Money monthBalance() const;
    Money openingBalance() const;
    double normalHours() const;
    double overtimeHours() const;
    // The record that marks the day in each calendar (null: none); from the records held.
    std::shared_ptr<LedgerModel> hasTallet(const QDate &day) const;
    std::shared_ptr<LedgerModel> hasPayment(const QDate &day) const;

Q_SIGNALS:
    // The records, the load state or the currency changed.
    void changed();

private:
    // Sorts the month's records of the chosen currency once per load or currency change: the
    // calendars ask for a day's record once per square on every paint.
    void rebuildFigures();
    template<typename Figure> Figure loadedOrZero(Figure (EmployeeAccountFigures::*figure)() const) const
    {
        return isLoaded() ? (m_figures.*figure)() : Figure();
    }

    std::shared_ptr<const EmployeeModel> m_employee;
    Observable<QString> m_filterCurrency;
    MonthLoader *m_loader;
    EmployeeAccountFigures::Records m_records;
    EmployeeAccountFigures m_figures{{}, {}, {}};
};
