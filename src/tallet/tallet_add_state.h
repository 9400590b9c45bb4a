#pragma once

#include "tallet/tallet_form_state.h"

#include <QDate>
#include <QDateTime>
#include <QList>

#include <optional>

class MonthLoader;

// The state of the timesheet entry form: one employee's entry template, the month shown with the
// employee's ledger records in it, and the days ticked in it (in the order they were ticked). Moving
// to another month clears the ticks; a load of the same month (the service pushed the employee's
// record, the push channel came back) keeps them, dropping only the days an entry has taken since.
// A save writes one entry per ticked day and leaves everything as it was; it names the days the
// service left out and keeps them unsaved.
class TalletAddState : public TalletFormState
{
    Q_OBJECT
public:
    TalletAddState(std::shared_ptr<const EmployeeModel> employee, QString windowKey,
                   QObject *parent = nullptr);

    // The entry a new window starts with.
    static LedgerModel defaults(const EmployeeModel &employee);

    MonthLoader &loader() const { return *m_loader; }
    bool isLoading() const;
    const QList<QDate> &selectedDays() const { return m_selected; }

    // A rate in the entry's currency, a day and a project.
    bool isSaveButtonEnabled() const override;
    // Writes one entry per ticked day; nothing while the gate is shut or a save runs.
    void save() override;
    // Also a ticked day that no save has sent yet.
    bool hasUnsavedInput() const override;

    // Shows the month of `date` (now when none) and loads it.
    void setMonthDates(const std::optional<QDateTime> &date = std::nullopt);
    void getTallet();
    // Ticks a free day, or unticks it; nothing while loading. A day with an entry stays unticked, and
    // the user is told why.
    void toggleDateSelection(const QDate &day);
    // Clears the ticks, or, when there are none, ticks every free day of the month in ascending
    // order. Nothing while loading: the records of the month are not known yet.
    void toggleAllDates();
    bool isDateSelected(const QDate &day) const;
    bool hasTallet(const QDate &day) const;
    // The employee's first entry of the month on that day (his payments never count).
    std::shared_ptr<LedgerModel> getTalletForDate(const QDate &day) const;

Q_SIGNALS:
    // The ticks changed.
    void selectionChanged();
    // A load started or ended: the grid's days and taps follow.
    void monthChanged();

private:
    void setSelected(QList<QDate> days);

    MonthLoader *m_loader;
    QList<QDate> m_selected;
    // The days the saves so far have stored.
    QList<QDate> m_saved;
};
