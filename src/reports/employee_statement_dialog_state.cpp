/*
 * Holds the statement dialog's period and currency, and builds the query and the period text from
 * them. The setters clamp each date against the other date, so the start never passes the end. The
 * end of the query is taken from the day after the end date.
 */
#include "reports/employee_statement_dialog_state.h"

#include "utils/clock.h"
#include "utils/formating.h"

EmployeeStatementDialogState::EmployeeStatementDialogState(const EmployeeModel &employee)
    : m_openedOn(Clock::today())
{
    // For a dialog opened on 15 March 2024, the period is 1 March to 31 March.
    m_startDate = QDate(m_openedOn.year(), m_openedOn.month(), 1);
    m_endDate = m_startDate.addMonths(1).addDays(-1);
    // An employee without a currency starts on the program's default code.
    m_selectedCurrency =
        employee.defaultCurrency.isEmpty() ? CurrencyInfo::defaultCode() : employee.defaultCurrency;
}

void EmployeeStatementDialogState::setStartDate(const QDate &day)
{
    // Invalid days are ignored. Valid days are clamped into the start picker's range, which ends
    // at the current end day.
    if (day.isValid())
        m_startDate = std::clamp(day, firstStartDay(), lastStartDay());
}

void EmployeeStatementDialogState::setEndDate(const QDate &day)
{
    if (day.isValid())
        m_endDate = std::clamp(day, firstEndDay(), lastEndDay());
}

StatementQuery EmployeeStatementDialogState::query() const
{
    // For an end day of 31 March, the query ends at 1 April 00:00. setLoading is left empty for
    // the caller to set.
    return {m_startDate.startOfDay(), m_endDate.addDays(1).startOfDay(), m_selectedCurrency, {}};
}

QString EmployeeStatementDialogState::periodText() const
{
    const Formating formating;
    // The dates' words capitalised; the currency code as stored.
    return formating.capitalize(formating.formatLongDate(m_startDate) + QStringLiteral(" - ") +
                                formating.formatLongDate(m_endDate)) +
           QStringLiteral(" (") + m_selectedCurrency + u')';
}
