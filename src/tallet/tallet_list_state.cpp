/*
 * Holds the data behind the employee's movement list: the employee, the month's records, the
 * chosen currency and the selection. The loader is built for the employee's id; each time it
 * reports `loaded`, its records are sorted newest first and replace the list. `filtered` applies
 * the currency when it is read, so switching currency needs no reload. Selected ids keep the order
 * in which they were picked.
 */
#include "tallet/tallet_list_state.h"

#include "accounts/currency_filter_box.h"
#include "records/ledger_model.h"
#include "server/month_loader.h"
#include "tallet/employee_month_loader.h"

// `m_currency` and the loader both read `m_employee`, which is declared before them and so is
// already filled; an empty default currency falls back to "TRY".
TalletListState::TalletListState(EmployeeModel employee, QObject *parent)
    : QObject(parent), m_employee(std::move(employee)),
      m_currency(m_employee.defaultCurrency.isEmpty() ? QStringLiteral("TRY") : m_employee.defaultCurrency),
      m_loader(EmployeeMonth::loader(employeeId(), this))
{
    connect(m_loader, &MonthLoader::loaded, this, [this] {
        QList<std::shared_ptr<LedgerModel>> records = m_loader->records();
        sortNewestFirst(records);
        m_records.replaceAll(std::move(records));
    });
}

TalletListState::~TalletListState() = default;

Observable<bool> &TalletListState::loading()
{
    return m_loader->isLoading();
}

QList<std::shared_ptr<LedgerModel>> TalletListState::filtered() const
{
    QList<std::shared_ptr<LedgerModel>> shown;
    for (const std::shared_ptr<LedgerModel> &record : m_records.value()) {
        if (ledgerCurrency(*record) == m_currency.value())
            shown.append(record);
    }
    return shown;
}

void TalletListState::setMonthDates(const QDateTime &date)
{
    m_loader->setMonth(date);
}

void TalletListState::getTallet()
{
    m_loader->load();
}

void TalletListState::startSelectionMode(const QString &id)
{
    QStringList selected = m_selected.value();
    // Starting on an id that is already selected adds no duplicate.
    if (!selected.contains(id))
        selected.append(id);
    m_selected.set(selected);
    m_selectionMode.set(true);
}

void TalletListState::toggleSelection(const QString &id)
{
    QStringList selected = m_selected.value();
    // `removeOne` returns false when the id was not selected, so the same call both unticks and
    // ticks.
    if (!selected.removeOne(id))
        selected.append(id);
    m_selected.set(selected);
    if (selected.isEmpty())
        m_selectionMode.set(false);
}

void TalletListState::selectAll()
{
    const QList<std::shared_ptr<LedgerModel>> shown = filtered();
    // Only the counts are compared. Example: with 3 records shown, 3 selected clears the selection
    // and 2 selected selects all 3.
    if (m_selected.value().size() == shown.size()) {
        m_selected.set({});
        return;
    }
    QStringList ids;
    for (const std::shared_ptr<LedgerModel> &record : shown)
        ids.append(record->id.toString());
    m_selected.set(ids);
}

void TalletListState::cancelSelection()
{
    m_selectionMode.set(false);
    m_selected.set({});
}
