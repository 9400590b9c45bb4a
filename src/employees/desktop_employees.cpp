/*
 * The employees list page. Its constructor fills a ListPage setup (titles, new and export actions,
 * active and inactive filters) and builds the page on the state's model with a row delegate. A row
 * swipe adds a tally for an employee when permitted, and pushed employee changes highlight their
 * rows while the page is visible. Opening a row navigates to the employee's record page; the
 * context menu offers editing and switching between active and passive.
 */
#include "employees/desktop_employees.h"

#include "employee_widgets/employee_add.h"
#include "employees/desktop_employees_account.h"
#include "employees/desktop_employees_state.h"
#include "employees/employee_activation.h"
#include "employees/employee_day_dots.h"
#include "employees/employee_list_item.h"
#include "employees/employee_row_swipe.h"
#include "employees/employees_list_model.h"
#include "employees/employees_row_delegate.h"
#include "records/employee_model.h"
#include "reports/list_workbooks.h"
#include "shell/controls/context_menu_item.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigate_to_record_page.h"
#include "tallet/tallet_add.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QListView>
#include <QMenu>

namespace {

QString rootTitle()
{
    // The untranslated text is passed together with a locale key.
    return AppLocale().getLang(QStringLiteral("Personeller"), QStringLiteral("L381"));
}

} // namespace

DesktopEmployees::DesktopEmployees(QWidget *parent)
    : ListPage(parent), m_state(new DesktopEmployeesState(this))
{
    Setup setup;
    setup.listName = QStringLiteral("employees");
    setup.rootTitle = rootTitle;
    setup.filteredTitle = [this] { return m_state->filteredTitle(); };
    setup.newText = [] {
        return AppLocale().getLang(QStringLiteral("Yeni Personel"), QStringLiteral("L570"));
    };
    setup.onNew = [] { EmployeeAdd::open(); };
    setup.onExport = [this] { exportRows(); };
    setup.filters = {{QStringLiteral("active"), Glyph::People},
                     {QStringLiteral("inactive"), Glyph::PersonAdd}};
    setup.filterTitle = &DesktopEmployeesState::filterTitle;
    build(setup, *m_state, model(),
          new EmployeesRowDelegate(*ripple(),
                                   {[this] { return menuId().value(); },
                                    [this] { return m_swipe ? m_swipe->openKey().value() : QString(); }}));
    listView()->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_swipe = new EmployeeRowSwipe(
        listView(), [] { return UserPermission::isPermitted(); },
        [](std::shared_ptr<const EmployeeModel> employee) { TalletAdd::open(std::move(employee)); }, this);
    // Each pushed employee plays its row's highlight while the page shows.
    employeeChanges().listen(this, [this](const QList<std::shared_ptr<EmployeeModel>> &changed) {
        // Changes pushed while the page is hidden play no highlight.
        if (isVisible())
            m_state->highlightEach(changed);
    });
}

DesktopEmployees::~DesktopEmployees() = default;

EmployeesListModel *DesktopEmployees::model() const
{
    return m_state->model();
}

void DesktopEmployees::exportRows()
{
    // The title stays "Personeller" whatever the filter; an empty list writes nothing.
    generateEmployeeListExcel(rootTitle(), m_state->shownEmployees());
}

void DesktopEmployees::openRow(int row)
{
    const std::shared_ptr<EmployeeModel> employee = model()->employee(row);
    // A row without an employee opens nothing.
    if (!employee)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    navigateToRecordPage(this, navigator, new DesktopEmployeesAccount(employee), *employee, employeeChanges(),
                         &EmployeeListItem::title);
}

QMenu *DesktopEmployees::showContextMenu(int row, const QPoint &globalPos)
{
    // The menu acts on the employee of this moment, whatever the list does meanwhile.
    const std::shared_ptr<const EmployeeModel> employee = model()->employee(row);
    // No employee, no menu; callers get nullptr.
    if (!employee)
        return nullptr;
    // The three-day dots are read now and handed to the archive action, so it works with the
    // values shown when the menu opened.
    const std::array<bool, 3> days =
        model()->dayDots().getLastThreeDaysTallet(employee->id.value_or(QString()));
    QMenu *menu = rowMenu(employee->id.value_or(QString()));
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [employee] { EmployeeAdd::open(employee); }, Glyph::Edit}
        .item(menu);
    // The second entry toggles the state: "make active" for archived employees, otherwise "make
    // passive", each with its own glyph.
    const bool archived = employee->archived;
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Personel Yap"), QStringLiteral("L24"))
                             : l.getLang(QStringLiteral("Pasif Personel Yap"), QStringLiteral("L350")),
                    [employee, days] { archivedEmployee(employee, days); },
                    archived ? Glyph::CheckCircle : Glyph::Archive}
        .item(menu);
    // Shown without blocking; the menu is returned to the caller.
    menu->popup(globalPos);
    return menu;
}
