#pragma once

#include <QWidget>

#include <memory>

class DesktopEmployeesState;
class EmployeeRowSwipe;
class EmployeesListModel;
class ExpandedSearchBar;
class NavigatorMenu;
class NoData;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;
class Ripple;
class SortMenuButton;
struct EmployeeModel;

// The employees page of the home frame: the employees of the global list the user may see, active
// or passive, narrowed by a search and in a remembered order, with the counts of both, an Excel
// export of the listed rows and a new-employee button. A row opens the employee's account page over
// the list; its menu edits the employee or makes it passive (active again); swiping it open offers
// the timesheet writer. On the phone layout only the active list shows, in the stored order.
class DesktopEmployees : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopEmployees(QWidget *parent = nullptr);
    ~DesktopEmployees() override;

    DesktopEmployeesState &state() const { return *m_state; }
    EmployeesListModel *model() const;
    QListView *listView() const { return m_list; }
    NoData *noData() const { return m_noData; }
    QLabel *titleLabel() const { return m_title; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    SortMenuButton *sortButton() const { return m_sort; }
    QToolButton *excelButton() const { return m_excel; }
    QPushButton *newButton() const { return m_new; }
    NavigatorMenu *filterEntry(const QString &filter) const;
    EmployeeRowSwipe &swipe() const { return *m_swipe; }
    Ripple &ripple() const { return *m_ripple; }
    // "_id" of the employee whose menu is open; empty for none.
    QString menuEmployeeId() const;

    // Opens the account page of `row` over the list.
    void openAccount(int row);
    // The row's menu at `globalPos`: "Düzenle" and the passive/active switch, acting on the employee
    // of that moment.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildFilterPanel();
    void showCounts();
    void showRowsOrPlaceholder();
    void exportRows();
    void retranslate();

    DesktopEmployeesState *m_state;
    Ripple *m_ripple;
    std::shared_ptr<const EmployeeModel> m_menuEmployee;
    QLabel *m_title;
    ExpandedSearchBar *m_search = nullptr;
    SortMenuButton *m_sort = nullptr;
    QToolButton *m_excel = nullptr;
    QPushButton *m_new = nullptr;
    NavigatorMenu *m_activeEntry = nullptr;
    NavigatorMenu *m_passiveEntry = nullptr;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
    EmployeeRowSwipe *m_swipe = nullptr;
};
