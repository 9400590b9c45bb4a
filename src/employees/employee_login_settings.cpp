/*
 * Builds the login settings window of one employee. `open` creates the form under a fresh window
 * key and registers it with the MDI controller, along with a save button that follows the state's
 * saving flag. The constructor stacks the type toggle above a tab widget of details, an optional
 * employees page and projects, each page wrapped in a scroll area, and keeps the tabs and the
 * toggle in step with the state's type. Every edit lands in the EmployeeLoginSettingsState, and
 * `save` checks the details tab after a short delay before handing the record to the state's
 * `send`. All texts are set in `retranslate`, which runs again on each language change.
 */
#include "employees/employee_login_settings.h"

#include "employee_widgets/employee_select_pop.h"
#include "employees/employee_login_settings_state.h"
#include "employees/login_access_tab.h"
#include "employees/login_details_tab.h"
#include "employees/login_type_toggle.h"
#include "project_widgets/project_select_popup.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/phone_form_title_bar.h"
#include "shell/forms/form_window.h"
#include "shell/forms/record_field.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QPointer>
#include <QScrollArea>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Where the employees page goes when shown: after the details tab at 0, which pushes projects from
// 1 to 2.
constexpr int kTabIndexOfEmployees = 1;

// Wraps a page in a frameless, vertically scrolling area with `padding` on each side. The inner
// widget is resizable, so the page takes the area's width, and with the horizontal bar off a wide
// page never scrolls sideways.
QScrollArea *scrolling(QWidget *page, int padding, QWidget *parent)
{
    auto *scroll = new QScrollArea(parent);
    auto *inner = new QWidget(scroll);
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(padding, padding, padding, padding);
    column->addWidget(page);
    scroll->setWidget(inner);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return scroll;
}

} // namespace

void EmployeeLoginSettings::open(std::shared_ptr<const EmployeeModel> employee,
                                 const QJsonObject &loginRecord)
{
    const QString key = MdiController::newKey();
    // Read here because `employee` is moved into the form on the next line, after which this
    // pointer is empty.
    const QString id = employee->id.value_or(QString());
    const QString subtitle = Formating().capitalize(employee->name.value_or(QString()));
    auto *form = new EmployeeLoginSettings(std::move(employee), loginRecord, key);
    const QPointer<EmployeeLoginSettings> target(form);
    // The callback holds a guarded pointer, so a press after the form is destroyed does nothing.
    auto *saveButton = new CustomSaveButton([target] {
        if (target)
            target->save();
    });
    // The window's button mirrors the state's saving flag, so it reflects a send started from
    // either save path.
    form->state().saving().listen(saveButton, [saveButton](bool saving) { saveButton->setSaving(saving); });
    // One window per employee, told apart by "_id": two employees of one name have two windows.
    mdiController().addWindow(
        key, form, MdiController::refKeyFor(QStringLiteral("EmployeeLoginSettings"), id, key), subtitle,
        title(), kHeight, kWidth, WindowOptions{{saveButton}, 400, 400, unsavedInputOf(form)});
}

QString EmployeeLoginSettings::title()
{
    return AppLocale().getLang(QStringLiteral("Uygulama Giriş Bilgileri"), QStringLiteral("L534"));
}

EmployeeLoginSettings::EmployeeLoginSettings(std::shared_ptr<const EmployeeModel> employee,
                                             const QJsonObject &loginRecord, const QString &windowKey,
                                             QWidget *parent)
    : QWidget(parent),
      m_state(std::make_unique<EmployeeLoginSettingsState>(std::move(employee), loginRecord, windowKey)),
      m_toggle(new LoginTypeToggle(this)), m_tabs(new QTabWidget(this)),
      m_details(new LoginDetailsTab(*m_state)),
      m_employees(new LoginAccessTab(
          LoginAccessModel::Kind::Employees, m_state->visibleEmployees(), [this] { selectEmployees(); },
          [this](const QString &id) { m_state->removeVisibleEmployee(id); })),
      m_projects(new LoginAccessTab(
          LoginAccessModel::Kind::Projects, m_state->visibleProjects(), [this] { selectProjects(); },
          [this](const QString &id) { m_state->removeVisibleProject(id); }))
{
    // On phones the form draws its own title bar, with the save action, instead of the window's.
    const bool phone = deviceType().value() == DeviceType::mobile;
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(12);
    if (phone) {
        setProperty(MdiController::kOwnPhoneTitleBar, true);
        m_phoneBar = new PhoneFormTitleBar(
            title(), QString(), [this] { save(); }, this);
        m_phoneBar->setTitlePixelSize(20);
        // Disabled while saving: a second press would send the new login twice, and the service's
        // refusal of the second would show an error although access was granted.
        m_state->saving().listen(m_phoneBar, [this](bool saving) { m_phoneBar->setSaving(saving); });
        column->addWidget(m_phoneBar);
    }
    column->addSpacing(phone ? 0 : 4);
    column->addWidget(m_toggle);

    // 16 pixels around each page on phones and none elsewhere.
    const int padding = phone ? 16 : 0;
    m_tabs->setDocumentMode(true);
    m_tabs->addTab(scrolling(m_details, padding, m_tabs), QString());
    m_tabs->addTab(scrolling(m_projects, padding, m_tabs), QString());
    // The employees page is built but not added to the tabs; it stays hidden until showTabsOfType
    // inserts it for a user login.
    m_employeesPage = scrolling(m_employees, padding, m_tabs);
    m_employeesPage->hide();
    column->addWidget(m_tabs, 1);

    // The toggle starts at the loaded type. From then on a choice on the toggle goes to the state,
    // and the state's change comes back to the toggle and the tabs.
    m_toggle->setType(m_state->type().value());
    connect(m_toggle, &LoginTypeToggle::typeChosen, this,
            [this](const QString &type) { m_state->setType(type); });
    m_state->type().listen(this, [this](const QString &type) {
        m_toggle->setType(type);
        showTabsOfType();
        // Changing to an employee login returns to the details tab.
        if (type == EmployeeLoginSettingsState::kEmployee)
            m_tabs->setCurrentIndex(0);
    });
    lang().listen(this, [this] { retranslate(); });
    // Applies the loaded type once before the first texts are set.
    showTabsOfType();
    retranslate();
}

EmployeeLoginSettings::~EmployeeLoginSettings() = default;

QToolButton *EmployeeLoginSettings::phoneSaveButton() const
{
    return m_phoneBar ? m_phoneBar->saveButton() : nullptr;
}

void EmployeeLoginSettings::showTabsOfType()
{
    // The employees' tab belongs to user logins only.
    const bool user = m_state->type().value() == EmployeeLoginSettingsState::kUser;
    // -1 while the employees page is not in the tabs.
    const int shownAt = m_tabs->indexOf(m_employeesPage);
    if (user && shownAt < 0) {
        // removeTab below does not delete the page, so the same page can be inserted again here.
        // The new tab has no text yet, hence the retranslate.
        m_tabs->insertTab(kTabIndexOfEmployees, m_employeesPage, QString());
        retranslate();
    } else if (!user && shownAt >= 0) {
        m_tabs->removeTab(shownAt);
    }
}

namespace {

// The names the access lists show, by record id.
template<typename Record> QHash<QString, QString> shownNames(const QList<std::shared_ptr<Record>> &records)
{
    // Records without an id are skipped, and a repeated id keeps the last name, since insert
    // replaces.
    const Formating format;
    QHash<QString, QString> names;
    for (const std::shared_ptr<Record> &record : records) {
        if (record && record->id)
            names.insert(*record->id, format.capitalize(record->name.value_or(QString())));
    }
    return names;
}

} // namespace

// The names for the access lists are looked up from the global employee and project lists only
// when a field's value is shown, not when this list is built.
QList<RecordField> EmployeeLoginSettings::recordFields()
{
    const AppLocale l;
    return {
        {"user", l.getLang(QStringLiteral("E-posta"), QStringLiteral("L136"))},
        {"employees", l.getLang(QStringLiteral("Personel Erişimi"), QStringLiteral("L366")),
         RecordField::names([] { return shownNames(employeeList().value()); })},
        {"projects", l.getLang(QStringLiteral("Proje Erişimi"), QStringLiteral("L396")),
         RecordField::names([] { return shownNames(projectList().value()); })},
    };
}

void EmployeeLoginSettings::save()
{
    // A press while sending, or while a check is pending within its 100 ms, starts nothing.
    if (m_state->saving().value() || m_checking)
        return;
    // Takes the focus out of the form, so the field being edited loses focus before the check
    // runs.
    if (QWidget *focused = focusWidget(); focused && isAncestorOf(focused))
        focused->clearFocus();
    // The checks show on the first tab: move there and let it be laid out first.
    m_tabs->setCurrentIndex(0);
    m_checking = true;
    // Tied to `this`, so the check is dropped if the form is destroyed first. The flag is cleared
    // before validating, so a failed check lets the next press start again.
    QTimer::singleShot(100, this, [this] {
        m_checking = false;
        if (m_details->validate())
            m_state->send(recordFields());
    });
}

void EmployeeLoginSettings::selectEmployees()
{
    // The picker ticks in a copy: closing it without saving changes nothing.
    auto copy = std::make_shared<QStringList>(m_state->visibleEmployees().value());
    const QPointer<EmployeeLoginSettings> self(this);
    EmployeeSelectPop::open(copy, [self](const QStringList &ids) {
        if (self)
            self->m_state->visibleEmployees().replaceAll(ids);
    });
}

void EmployeeLoginSettings::selectProjects()
{
    const QPointer<EmployeeLoginSettings> self(this);
    // Each chosen project goes through addVisibleProject, which ignores empty and already listed
    // ids.
    ProjectSelectPopup::open([self](const ProjectSelectPopup::Project &project) {
        if (self)
            self->m_state->addVisibleProject(project->id.value_or(QString()));
    });
}

void EmployeeLoginSettings::retranslate()
{
    const AppLocale locale;
    if (m_phoneBar)
        m_phoneBar->setTitle(title());
    // Null until the form sits in a resizable window.
    if (ResizableWindow *window = ResizableWindow::of(this))
        window->setTitle(title());
    m_tabs->setTabText(0, locale.getLang(QStringLiteral("Giriş Bilgileri"), QStringLiteral("L192")));
    const bool user = m_state->type().value() == EmployeeLoginSettingsState::kUser;
    if (user)
        m_tabs->setTabText(kTabIndexOfEmployees,
                           locale.getLang(QStringLiteral("Personel Erişimi"), QStringLiteral("L366")));
    // Projects is always the last tab: index 2 with the employees page shown, 1 without it.
    m_tabs->setTabText(m_tabs->count() - 1,
                       locale.getLang(QStringLiteral("Proje Erişimi"), QStringLiteral("L396")));
}
