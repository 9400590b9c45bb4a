/*
 * Builds a desktop environment of its own for employee form tests. Preferences go to a temporary
 * folder, and the local store, settings, language table, roles and employee list are cleared. A
 * shown 1280 × 800 host window holds a Home frame for the inner windows. The destructor removes
 * the host, the other top-level widgets and the deferred deletions before it clears the list and
 * the store. The free helpers open, find, type into and fill the employee form through the MDI
 * controller.
 */
#include "employee_fixture.h"

#include "accounts/currency_rates_form_field.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_form_section.h"
#include "shell/controls/custom_save_button.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/text_rows_field.h"
#include "shell/home/home.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "top_level_widgets.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

EmployeeFixture::EmployeeFixture()
{
    // Preferences written during the tests go to the temporary folder, which is removed together
    // with the fixture.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
    deviceType().set(DeviceType::desktop);
    setUserRoles({});
    employeeList().replaceAll({});
    m_host = std::make_unique<QWidget>();
    m_host->resize(1280, 800);
    auto *layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_home = new Home(m_host.get());
    layout->addWidget(m_home);
    m_host->show();
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        qWarning("the host window is not shown");
    // Activating the host gives key events and focus a window to go to.
    m_host->activateWindow();
}

EmployeeFixture::~EmployeeFixture()
{
    // The host and Home go first; then the other top-level widgets are deleted and pending
    // deleteLater calls are run before the shared lists are cleared.
    m_host.reset();
    deleteTopLevelWidgets();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    employeeList().replaceAll({});
    LocalDB::instance().store().clear();
}

std::shared_ptr<EmployeeModel> EmployeeFixture::employee(const QString &id, const QString &name,
                                                         const QJsonObject &more)
{
    QJsonObject json = more;
    json.insert(QStringLiteral("_id"), id);
    // _key is the part after the last slash: "employees/1" gives "1".
    json.insert(QStringLiteral("_key"), id.section(u'/', -1));
    json.insert(QStringLiteral("name"), name);
    return std::make_shared<EmployeeModel>(EmployeeModel::fromJson(json));
}

void EmployeeFixture::setEmployees(const QList<std::shared_ptr<EmployeeModel>> &employees)
{
    employeeList().replaceAll(employees);
}

EmployeeAdd *EmployeeFixture::openForm(std::shared_ptr<const EmployeeModel> employee)
{
    EmployeeAdd::open(std::move(employee));
    EmployeeAdd *form = topForm();
    // A missing form, or one not visible within qWaitFor's default five seconds, only logs a
    // warning; the caller then gets the form or null.
    if (!form || !QTest::qWaitFor([form] { return form->isVisible(); }))
        qWarning("the form is not shown");
    return form;
}

EmployeeAdd *EmployeeFixture::topForm()
{
    const QList<ResizableWindow *> &windows = mdiController().windows();
    return windows.isEmpty() ? nullptr : qobject_cast<EmployeeAdd *>(windows.last()->page());
}

void EmployeeFixture::type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    // Selecting everything first makes the new text replace the old.
    edit->selectAll();
    bool ascii = true;
    // Any character at or above 0x80 switches to one insert. For example "150" is typed key by
    // key, while "sıva" goes in as a single edit.
    for (QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(edit, text);
    else
        edit->insert(text);
}

CustomSaveButton *windowSaveButton(const QWidget *page)
{
    // Finds the window whose page is the given widget and returns the first save button under that
    // window.
    for (ResizableWindow *window : mdiController().windows())
        if (window->page() == page)
            return window->findChild<CustomSaveButton *>();
    return nullptr;
}

void fillMinimal(EmployeeAdd *add, const QString &name)
{
    EmployeeFormSection *form = add->form();
    EmployeeFixture::type(form->nameField()->edit(), name);
    // Fills the first phone row and a wage for TRY, the currency a new form starts with.
    EmployeeFixture::type(form->phoneRows()->rows()[0]->edit(), QStringLiteral("05551112233"));
    EmployeeFixture::type(form->ratesField()->input(QStringLiteral("TRY")), QStringLiteral("150"));
}
