#pragma once

#include <QWidget>

#include <memory>

class CurrencyFilterBox;
class CustomDateTimeLine;
class EmployeeAccountSummaryState;
class EmployeeFinanceCard;
class BaseSummaryCard;
class MonthGrid;
class SubmitingFormContent;
struct EmployeeModel;
struct LedgerModel;
struct MonthGridDay;

// The summary page of an employee's account: the month selector and the currency drop-down on
// top, then the finance card and two month calendars, one marking the days with a timesheet entry
// (a blue timer for the shift, an orange one for overtime), one the days with a payment (a green
// dot). A marked day opens its record's details. The month loads when shown, on each change of
// month and on each push of the employee; the currency only filters the loaded month.
class EmployeeAccountSummary : public QWidget
{
    Q_OBJECT
public:
    explicit EmployeeAccountSummary(std::shared_ptr<const EmployeeModel> employee, QWidget *parent = nullptr);
    ~EmployeeAccountSummary() override;

    // How a day with `record` (none: null) looks in the work or the payment calendar.
    static MonthGridDay dayLook(const std::shared_ptr<LedgerModel> &record, bool payments);

    // The employee as last pushed; month and currency stay.
    void setEmployee(std::shared_ptr<const EmployeeModel> employee);

    EmployeeAccountSummaryState &state() const { return *m_state; }
    CustomDateTimeLine *monthSelector() const { return m_month; }
    CurrencyFilterBox *currencyBox() const { return m_currency; }
    SubmitingFormContent *busyFrame() const { return m_busy; }
    EmployeeFinanceCard *financeCard() const { return m_finance; }
    MonthGrid *workCalendar() const { return m_workGrid; }
    MonthGrid *paymentCalendar() const { return m_paymentGrid; }

private:
    QWidget *buildTopBar();
    BaseSummaryCard *buildCalendar(MonthGrid *&grid, bool payments);
    void refresh();
    void retranslate();

    std::unique_ptr<EmployeeAccountSummaryState> m_state;
    CustomDateTimeLine *m_month = nullptr;
    CurrencyFilterBox *m_currency = nullptr;
    SubmitingFormContent *m_busy = nullptr;
    EmployeeFinanceCard *m_finance = nullptr;
    BaseSummaryCard *m_workCard = nullptr;
    BaseSummaryCard *m_paymentCard = nullptr;
    MonthGrid *m_workGrid = nullptr;
    MonthGrid *m_paymentGrid = nullptr;
};
