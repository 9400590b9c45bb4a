#pragma once

#include "shell/navigator/list_page.h"

class DesktopEmployeesState;
class EmployeeRowSwipe;
class EmployeesListModel;

// The employees page of the home frame: the employees of the global list the user may see, active
// or passive, narrowed by a search and in a remembered order, with the counts of both, an Excel
// export of the listed rows and a new-employee button. A row opens the employee's account page over
// the list; its menu edits the employee or makes it passive (active again); swiping it open offers
// the timesheet writer. A pushed employee plays its row's highlight while the page shows. On the
// phone layout only the active list shows, in the stored order.
class DesktopEmployees : public ListPage
{
    Q_OBJECT
public:
    explicit DesktopEmployees(QWidget *parent = nullptr);
    ~DesktopEmployees() override;

    DesktopEmployeesState &state() const { return *m_state; }
    EmployeesListModel *model() const;
    EmployeeRowSwipe &swipe() const { return *m_swipe; }

    // Opens the account page of `row` over the list.
    void openRow(int row) override;
    // The row's menu at `globalPos`: "Düzenle" and the passive/active switch, acting on the employee
    // of that moment.
    QMenu *showContextMenu(int row, const QPoint &globalPos) override;

private:
    void exportRows();

    DesktopEmployeesState *m_state;
    EmployeeRowSwipe *m_swipe = nullptr;
};
