#pragma once

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/shift_template_item.h"
#include "utils/observable.h"

#include <QJsonObject>
#include <QObject>

#include <functional>
#include <memory>

// What the timesheet entry form and editor share: the entry being written (`item`), the employee
// the window was opened with (kept as it was, later pushes of him do not change it), the saving
// flag, and the steps of a save that both take. Every change that may open or close the save gate
// announces `gateChanged`.
class TalletFormState : public QObject
{
    Q_OBJECT
public:
    TalletFormState(LedgerModel item, std::shared_ptr<const EmployeeModel> employee, QString windowKey,
                    QObject *parent = nullptr);

    const LedgerModel &item() const { return m_item; }
    const EmployeeModel &employee() const { return *m_employee; }
    std::shared_ptr<const EmployeeModel> employeePtr() const { return m_employee; }
    const QString &windowKey() const { return m_windowKey; }
    Observable<bool> &isSaving() { return m_isSaving; }
    // `item`'s currency, "TRY" when it has none.
    QString currency() const;
    // The employee's hourly wage in `item`'s currency; 0 without rates.
    double rate() const;
    bool hasProject() const;
    // Whether a press of save sends anything.
    virtual bool isSaveButtonEnabled() const = 0;
    virtual void save() = 0;

    void setProject(const QString &projectId);
    // The project the picker preselects while it is built: where the form starts, not input.
    void presetProject(const QString &projectId);
    void setDescription(const QString &text);
    void setCurrency(const QString &code);
    // The eight time-plan values the time form reports.
    void applyTimePlan(const ShiftTemplateItem &plan);
    // Whether the entry differs from what the window opened with (or last saved) in a member the
    // user decides.
    virtual bool hasUnsavedInput() const;

Q_SIGNALS:
    void gateChanged();
    // The time form reported a new plan.
    void timePlanChanged();

protected:
    // Makes `item` ready to be stored: "Tallet Girişi" for an empty description, "tallet" once in
    // its tags.
    void prepareForSave();
    // The per-employee member of a timesheet write: {"_from", "hourly_wage", "value"} at the
    // current rate. Throws TimeFormatError for a time it cannot read.
    QJsonObject employeeItem() const;
    // Runs `send`; a time that cannot be read clears saving and is logged, and nothing goes out.
    void sendGuarded(const std::function<void()> &send);

    LedgerModel m_item;
    // The entry as the window opened with it, or as it was last saved.
    QJsonObject m_loaded;
    std::shared_ptr<const EmployeeModel> m_employee;
    QString m_windowKey;
    Observable<bool> m_isSaving{false};
};
