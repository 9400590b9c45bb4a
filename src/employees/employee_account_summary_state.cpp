/*
 * Keeps the employee, the chosen currency and the month's loaded records, and turns them into the
 * figures and day marks the summary view reads. A MonthLoader made for the employee's id does the
 * loading. Its signals copy the records, sort them and rebuild the figures, then emit `changed`. A
 * change of currency rebuilds the figures from the records already held, with no new load. Each
 * money or hour figure is read through `loadedOrZero`, while the day lookups read the held figures
 * whatever the load state.
 */
#include "employees/employee_account_summary_state.h"

#include "records/ledger_model.h"
#include "records/currency_info.h"
#include "server/month_loader.h"
#include "tallet/employee_month_loader.h"
#include "utils/clock.h"

// A null employee becomes an empty model, and an employee without a default currency starts on
// `CurrencyInfo::defaultCode()`. `m_loader` is built from `employeeId()`, which dereferences
// `m_employee`, so `m_employee` must stay declared before `m_loader`.
EmployeeAccountSummaryState::EmployeeAccountSummaryState(std::shared_ptr<const EmployeeModel> employee,
                                                         QObject *parent)
    : QObject(parent), m_employee(employee ? std::move(employee) : std::make_shared<EmployeeModel>()),
      m_filterCurrency(m_employee->defaultCurrency.isEmpty() ? CurrencyInfo::defaultCode()
                                                             : m_employee->defaultCurrency),
      m_loader(EmployeeMonth::loader(employeeId(), this))
{
    // Lets listeners re-read `isLoading()` as soon as a load begins.
    connect(m_loader, &MonthLoader::loadStarted, this, &EmployeeAccountSummaryState::changed);
    // The figures are rebuilt before `changed` is emitted, so a listener never reads new records
    // with old figures.
    connect(m_loader, &MonthLoader::loaded, this, [this] {
        m_records = m_loader->records();
        sortNewestFirst(m_records);
        rebuildFigures();
        Q_EMIT changed();
    });
    // A failure leaves `m_records` and `m_figures` as they were, so the calendars keep the last
    // marks.
    connect(m_loader, &MonthLoader::failed, this, &EmployeeAccountSummaryState::changed);
    // Only re-filters the held records; the month is not fetched again.
    m_filterCurrency.listen(this, [this] {
        rebuildFigures();
        Q_EMIT changed();
    });
}

EmployeeAccountSummaryState::~EmployeeAccountSummaryState() = default;

QString EmployeeAccountSummaryState::employeeId() const
{
    return m_employee->id.value_or(QString());
}

// A null push is ignored. The held records are re-read with the new model's id, while the loader
// is left as it was built.
void EmployeeAccountSummaryState::setEmployee(std::shared_ptr<const EmployeeModel> employee)
{
    if (!employee)
        return;
    m_employee = std::move(employee);
    rebuildFigures();
}

bool EmployeeAccountSummaryState::isLoading() const
{
    return m_loader->isLoading().value();
}

bool EmployeeAccountSummaryState::isLoaded() const
{
    return m_loader->isLoaded().value();
}

void EmployeeAccountSummaryState::setMonthDates(const std::optional<QDateTime> &date)
{
    // With no date, the month containing `Clock::now()` is chosen.
    m_loader->setMonth(date.value_or(Clock::now()));
}

void EmployeeAccountSummaryState::getTallet()
{
    // Nothing to reload before a month is chosen.
    if (m_loader->monthStart().isValid())
        m_loader->load();
}

void EmployeeAccountSummaryState::rebuildFigures()
{
    // Built only here, once per load, push or currency change, so the figures stay in step with
    // `m_records`, the id and the currency.
    m_figures = EmployeeAccountFigures(m_records, employeeId(), m_filterCurrency.value());
}

Money EmployeeAccountSummaryState::earnings() const
{
    // Reads as a default `Money` while a load runs or after one fails.
    return loadedOrZero(&EmployeeAccountFigures::earnings);
}

Money EmployeeAccountSummaryState::payments() const
{
    return loadedOrZero(&EmployeeAccountFigures::payments);
}

Money EmployeeAccountSummaryState::monthBalance() const
{
    return loadedOrZero(&EmployeeAccountFigures::monthBalance);
}

Money EmployeeAccountSummaryState::openingBalance() const
{
    return loadedOrZero(&EmployeeAccountFigures::openingBalance);
}

double EmployeeAccountSummaryState::normalHours() const
{
    return loadedOrZero(&EmployeeAccountFigures::normalHours);
}

double EmployeeAccountSummaryState::overtimeHours() const
{
    return loadedOrZero(&EmployeeAccountFigures::overtimeHours);
}

std::shared_ptr<LedgerModel> EmployeeAccountSummaryState::hasTallet(const QDate &day) const
{
    // Not gated on `isLoaded()`, so the calendars keep their marks during a reload.
    return m_figures.talletOn(day);
}

std::shared_ptr<LedgerModel> EmployeeAccountSummaryState::hasPayment(const QDate &day) const
{
    return m_figures.paymentOn(day);
}
