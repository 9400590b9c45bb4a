#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"

#include <QWidget>

class QScrollArea;
class QVBoxLayout;

// The read-only details of one ledger record in an inner window "İşlem Detayları": its id, date and
// description, then for a timesheet entry its project and shift tables, for any other record the
// names of its source and target, then its amounts and documents. It shows the record as it was when
// opened; only a change of language redraws it.
class LedgerDetailsDialog : public QWidget
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 500;
    static constexpr qreal kWidth = 400;

    // Opens the details of `record` in an inner window, or raises the window already showing the
    // record with this "_id". The employee is the timesheet entry's (a blank one otherwise); the
    // window does not show it.
    static void open(const LedgerModel &record, const EmployeeModel &employee);

    LedgerDetailsDialog(LedgerModel record, EmployeeModel employee, QWidget *parent = nullptr);

    const LedgerModel &record() const { return m_record; }
    // The titles of the rows shown, in order.
    QStringList rowTitles() const;
    // The row titled `title`, or null.
    QWidget *row(const QString &title) const;

    static QString title();

private:
    void build();
    void addRow(char32_t icon, const QString &title, QWidget *value, quint32 iconColour = 0);
    void addTextRow(char32_t icon, const QString &title, const QString &text);
    void addNameRow(char32_t icon, const QString &title, const QString &id);
    void addTimesheetRows();

    LedgerModel m_record;
    EmployeeModel m_employee;
    QScrollArea *m_scroll;
    QWidget *m_content = nullptr;
    QVBoxLayout *m_column = nullptr;
};

// Opens the details window of a ledger record: what every list of ledger records calls when a row is
// tapped. Callers without an employee pass a blank one.
void showLedgerDetailsDialog(const LedgerModel &record, const EmployeeModel &employee);
