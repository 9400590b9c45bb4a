#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "utils/global_state.h"

#include <QObject>
#include <QStringList>

class MonthLoader;

// What the employee's movement list holds: the month's ledger records of the employee (newest
// first), the currency shown, and the selection of records to archive, in the order they were
// picked. A push of the employee, or a reconnection, loads the month again and keeps the selection.
class TalletListState : public QObject
{
    Q_OBJECT
public:
    explicit TalletListState(EmployeeModel employee, QObject *parent = nullptr);
    ~TalletListState() override;

    const EmployeeModel &employee() const { return m_employee; }
    QString employeeId() const { return m_employee.id.value_or(QString()); }
    RecordList<LedgerModel> &records() { return m_records; }
    Observable<QString> &currency() { return m_currency; }
    Observable<bool> &loading();
    MonthLoader &loader() { return *m_loader; }
    // The records shown: those in the chosen currency (for "TRY", also those without one).
    QList<std::shared_ptr<LedgerModel>> filtered() const;

    // Shows the month of `date` and loads it.
    void setMonthDates(const QDateTime &date);
    void getTallet();

    Observable<bool> &selectionMode() { return m_selectionMode; }
    Observable<QStringList> &selectedIds() { return m_selected; }
    void startSelectionMode(const QString &id);
    // Unticking the last selected record ends the selection mode.
    void toggleSelection(const QString &id);
    // With every shown record selected, empties the selection (the mode stays); otherwise selects
    // every shown record.
    void selectAll();
    void cancelSelection();

private:
    EmployeeModel m_employee;
    RecordList<LedgerModel> m_records;
    Observable<QString> m_currency;
    MonthLoader *m_loader;
    Observable<bool> m_selectionMode{false};
    Observable<QStringList> m_selected;
};
