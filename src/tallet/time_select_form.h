#pragma once

#include "shell/controls/time_dropdown.h"
#include "time_select_form_state.h"

#include <QList>
#include <QWidget>

#include <functional>

struct LedgerModel;
class QLabel;
class TimePlanBox;

// The editor of one working day's time plan: the normal shift and the overtime in two boxes, each
// behind its own switch, at least one of them on. It edits a private copy of the eight time-plan
// values of the record it was built with and reports that copy after every switch flip or pick.
// It never reads the record again: an owner that changes its record builds a new form.
class TimeSelectForm : public QWidget
{
    Q_OBJECT
public:
    // Receives the form's copy; owners copy the eight values out of it and keep no reference.
    using Changed = std::function<void(const ShiftTemplateItem &item)>;

    TimeSelectForm(const LedgerModel &record, Changed onChanged, QWidget *parent = nullptr);
    TimeSelectForm(const ShiftTemplateItem &record, Changed onChanged, QWidget *parent = nullptr);

    const TimeSelectFormState &state() const { return m_state; }
    TimePlanBox *normalShiftBox() const { return m_normal; }
    TimePlanBox *overtimeBox() const { return m_overtime; }
    // The drop-down of a value, as currently shown.
    TimeDropdown *dropdown(TimeSelectFormState::Field field) const;

private:
    struct Picker
    {
        TimeSelectFormState::Field field;
        TimeDropdown::Options mode;
        QLabel *labelWidget = nullptr;
        TimeDropdown *dropdown = nullptr;
        QVariant shown{}; // the value the drop-down was built with
    };

    void buildTimeColumn(TimePlanBox *box, TimeSelectFormState::Field field, TimeDropdown::Options mode = {});
    QVariant valueOf(TimeSelectFormState::Field field) const;
    static QString labelOf(TimeSelectFormState::Field field);
    void syncPickers();
    void showHours();
    void retranslate();
    void changed();

    TimeSelectFormState m_state;
    Changed m_onChanged;
    TimePlanBox *m_normal;
    TimePlanBox *m_overtime;
    QList<Picker> m_pickers;
};
