#pragma once

#include "tallet/tallet_add_state.h"
#include "tallet/tallet_form_view.h"

class TalletDayPanel;

// The window in which timesheet entries are written for one employee on any number of days of one
// month at once: one project, description, currency and time plan, and the month's free days
// ticked in the grid. It stays open after a save, with its values and ticks.
class TalletAdd : public TalletFormView
{
    Q_OBJECT
public:
    static constexpr qreal kHeight = 700;

    // Opens the form for `employee`, or raises the one already open for him.
    static void open(std::shared_ptr<const EmployeeModel> employee);
    // "Tallet Ekle" in the current language.
    static QString title();

    TalletAdd(std::shared_ptr<const EmployeeModel> employee, const QString &windowKey,
              QWidget *parent = nullptr);

    TalletAddState &addState() const { return static_cast<TalletAddState &>(state()); }
    TalletDayPanel *dayPanel() const { return m_dayPanel; }

private:
    TalletDayPanel *m_dayPanel;
};
