/*
 * Tests the employee profile panel and the login settings form against a live service reached
 * through the fixture's proxy. Setup goes through a separate TestClient holding the company token.
 * The helpers create employees and logins, read a stored login back, try a sub-user sign-in and
 * list the login writes the recorder saw. Cases drive the UI with clicks and typed keys, hold push
 * frames or proxy replies to look at intermediate states, and then compare what was stored. init
 * and cleanup reset roles, device type, held traffic, open windows and recorded requests, so each
 * case starts from the same state.
 */
#include "access_tests.h"

#include "heard_changes.h"

#include "accounts/balance_display_widget.h"
#include "delaying_proxy.h"
#include "employee_fixture.h"
#include "employee_widgets/employee_add.h"
#include "employee_widgets/employee_look.h"
#include "employee_widgets/employee_select_pop.h"
#include "employees/employee_login_settings.h"
#include "employees/employee_login_settings_state.h"
#include "employees/employee_profile_state.h"
#include "employees/employee_profile_widget.h"
#include "employees/login_access_delegate.h"
#include "employees/login_access_tab.h"
#include "employees/login_details_tab.h"
#include "employees/login_type_toggle.h"
#include "project_widgets/project_select_popup.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "request_recorder.h"
#include "server/push_channel.h"
#include "shell/controls/custom_close_button.h"
#include "shell/controls/custom_save_button.h"
#include "shell/controls/profil_avatar_widget.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/toast_card.h"
#include "shell/controls/toast_layer.h"
#include "shell/controls/toggle_switch.h"
#include "shell/controls/window_host.h"
#include "shell/forms/form_text_field.h"
#include "shell/forms/profile_item.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/formating.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

using RateLines = QList<std::pair<QString, bool>>;

namespace {

// The password createLogin stores; cases that save with an empty password sign in with it to prove
// it is unchanged.
const QString kOldPassword = QStringLiteral("eski-parola");

// Select-all before typing makes the new text replace whatever the field held.
void type(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, text);
    // Typing an empty string sends no keys, so Delete clears the selected text instead.
    if (text.isEmpty())
        QTest::keyClick(edit, Qt::Key_Delete);
}

QStringList toastCodes()
{
    // Empty when no window host exists; otherwise holds the code line of each toast in the host's
    // layer, in layer order.
    QStringList codes;
    if (QWidget *host = WindowHost::get())
        for (const ToastCard *toast : ToastLayer::forHost(host)->toasts())
            codes << toast->codeLine();
    return codes;
}

} // namespace

TestEmployeeAccess::TestEmployeeAccess() = default;
TestEmployeeAccess::~TestEmployeeAccess() = default;

void TestEmployeeAccess::initTestCase()
{
    // The proxy is turned on before the sign-in, and the manager's token is handed to the setup
    // client.
    m_fixture = std::make_unique<SignInFixture>();
    m_fixture->useProxy();
    QVERIFY(m_fixture->signInAsManager());
    m_client = std::make_unique<TestClient>(m_fixture->service().url(), m_fixture->company().token);
}

void TestEmployeeAccess::init()
{
    // Every case starts as a manager on the desktop layout; cases that change either rely on this
    // reset.
    setUserRoles({QStringLiteral("manager")});
    deviceType().set(DeviceType::desktop);
}

void TestEmployeeAccess::cleanup()
{
    // Undoes anything a failed case left behind: held push frames, held proxy replies, open popups
    // and modals, and MDI windows.
    deviceType().set(DeviceType::desktop);
    socketChannel().holdFrames(false);
    m_fixture->proxy().releaseAll();
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    if (QWidget *modal = QApplication::activeModalWidget())
        modal->close();
    const QList<ResizableWindow *> windows = mdiController().windows();
    for (ResizableWindow *window : windows)
        mdiController().closeWindow(window->key());
    // Waits until every window has gone, so the next case's topSettings sees only its own form.
    QTRY_VERIFY(mdiController().windows().isEmpty());
    m_panelHost.reset();
    // Clearing the recorder makes loginWrites count only the next case's writes.
    m_fixture->recorder().clear();
}

void TestEmployeeAccess::cleanupTestCase()
{
    m_client.reset();
    m_fixture.reset();
}

std::shared_ptr<EmployeeModel> TestEmployeeAccess::createEmployee(const QString &name,
                                                                  const QJsonObject &more)
{
    QJsonObject record = more;
    record.insert(QStringLiteral("name"), name);
    // Listening before the write: its push may come while the reply is awaited.
    HeardChanges<EmployeeModel> told(employeeChanges());
    const QJsonObject stored =
        m_client->run(QStringLiteral("record.new"), {{"collection", "employees"}, {"record", record}})
            .object();
    const QString id = stored.value(QStringLiteral("_id")).toString();
    // An empty id still leads to the wait below, which then fails and returns null.
    if (id.isEmpty())
        qWarning("the employee was not stored");
    std::shared_ptr<EmployeeModel> listed;
    // Done only once the employee is both in the list and the latest model HeardChanges has for
    // that id, so the screens have the same object that the case then holds.
    const bool heard = QTest::qWaitFor([&] {
        for (const auto &employee : employeeList().value())
            if (employee->id == id)
                listed = employee;
        // The screens hear of it too.
        return listed && told.latest(id) == listed;
    });
    // QVERIFY cannot be used in a function that returns a value, so failure is a warning plus a
    // null result that callers verify.
    if (!heard) {
        qWarning("the employee %s was not listed and pushed", qPrintable(id));
        return {};
    }
    return listed;
}

QJsonObject TestEmployeeAccess::createLogin(const EmployeeModel &employee, const QJsonObject &members)
{
    // The given members come first; user_id, name and the fixed password are then written over
    // them.
    QJsonObject login = members;
    login.insert(QStringLiteral("user_id"), employee.id.value_or(QString()));
    login.insert(QStringLiteral("name"), employee.name.value_or(QString()));
    login.insert(QStringLiteral("password"), kOldPassword);
    return m_client->run(QStringLiteral("record.new"), {{"collection", "login"}, {"record", login}}).object();
}

QJsonObject TestEmployeeAccess::storedLogin(const QString &employeeId)
{
    // Filters the login collection by user_id through a bound variable, returning the first match
    // or an empty object when there is none.
    const QJsonArray found = m_client->listAll(QStringLiteral("collection.filter"),
                                               {{"collection", "login"},
                                                {"query", "(r.user_id == @userid)"},
                                                {"vars", QJsonObject{{"userid", employeeId}}}});
    return found.isEmpty() ? QJsonObject() : found.first().toObject();
}

bool TestEmployeeAccess::signsIn(const QString &email, const QString &password)
{
    // A client without the company token, so the sign-in uses only the company domain, the e-mail
    // and the password.
    TestClient client(m_fixture->service().url());
    const QJsonObject reply =
        client
            .run(QStringLiteral("domain.subuser.login"),
                 {{"domain", m_fixture->company().domain}, {"user", email}, {"password", password}})
            .object();
    // A non-empty token in the reply counts as a successful sign-in.
    return !reply.value(QStringLiteral("token")).toString().isEmpty();
}

EmployeeProfileWidget *TestEmployeeAccess::showPanel(std::shared_ptr<const EmployeeModel> employee)
{
    // Replacing the host destroys the panel of any earlier call.
    m_panelHost = std::make_unique<QWidget>();
    auto *layout = new QVBoxLayout(m_panelHost.get());
    auto *panel = new EmployeeProfileWidget(std::move(employee), m_panelHost.get());
    layout->addWidget(panel);
    m_panelHost->resize(360, 900);
    m_panelHost->show();
    // Only warns on a timeout, since QVERIFY cannot return a pointer; the checks that follow fail
    // instead.
    if (!QTest::qWaitForWindowExposed(m_panelHost.get()) ||
        !QTest::qWaitFor([panel] { return !panel->state().isLoading().value(); }))
        qWarning("the panel did not load");
    return panel;
}

EmployeeLoginSettings *TestEmployeeAccess::topSettings()
{
    const QList<ResizableWindow *> &windows = mdiController().windows();
    // Null when no window is open or when the last one does not hold a login settings form.
    return windows.isEmpty() ? nullptr : qobject_cast<EmployeeLoginSettings *>(windows.last()->page());
}

void TestEmployeeAccess::fillAndSave(EmployeeLoginSettings *settings, const QString &email,
                                     const QString &password)
{
    type(settings->detailsTab()->emailField()->edit(), email);
    type(settings->detailsTab()->passwordField()->edit(), password);
    // Saves with the desktop window's save button.
    QTest::mouseClick(windowSaveButton(settings), Qt::LeftButton);
}

QList<QJsonObject> TestEmployeeAccess::loginWrites() const
{
    QList<QJsonObject> writes;
    // Keeps only record.new calls on the login collection and returns their record objects, in the
    // order they were recorded.
    for (const RecordedRequest &request : m_fixture->recorder().requests())
        if (request.action == u"record.new" && request.data.value("collection").toString() == u"login")
            writes.append(request.data.value("record").toObject());
    return writes;
}

void TestEmployeeAccess::grantingAccessTurnsPanelActive()
{
    // Created just before: the employee is the last one pushed when its login's push arrives.
    const auto employee = createEmployee(QStringLiteral("ali veli"));
    QVERIFY(employee);
    EmployeeProfileWidget *panel = showPanel(employee);
    // With no login, the access row reads Pasif and the button offers to grant access.
    QCOMPARE(panel->accessRow()->valueText(), "Pasif");
    QCOMPARE(panel->accessButton()->toolTip(), "Erişim Ver");
    QVERIFY(panel->accessButton()->isEnabled());

    QTest::mouseClick(panel->accessButton(), Qt::LeftButton);
    EmployeeLoginSettings *settings = topSettings();
    QVERIFY(settings);
    // The window is keyed by the employee's id.
    QCOMPARE(mdiController().windows().last()->refKey(), "EmployeeLoginSettings" + *employee->id);
    // The company field shows the company domain and cannot be edited.
    QCOMPARE(settings->detailsTab()->companyField()->text(), m_fixture->company().domain);
    QVERIFY(!settings->detailsTab()->companyField()->isEnabled());
    // A new login starts as the user type, with three tabs.
    QCOMPARE(settings->tabs()->count(), 3);

    // Holding the push frames shows that the panel changes on the push, not on the save itself.
    socketChannel().holdFrames(true);
    fillAndSave(settings, QStringLiteral("ali@example.com"), QStringLiteral("abcdef1"));
    QTRY_VERIFY(!topSettings());
    const QJsonObject stored = storedLogin(*employee->id);
    // A new user login with no role switches on stores only the user role and empty lists, under
    // the company's domain.
    QCOMPARE(stored.value("roles").toArray(), QJsonArray{"user"});
    QCOMPARE(stored.value("employees").toArray(), QJsonArray{});
    QCOMPARE(stored.value("projects").toArray(), QJsonArray{});
    QCOMPARE(stored.value("domain_id").toString(), m_fixture->company().domain);

    // The push is held: the panel has heard nothing yet.
    QTRY_VERIFY(!socketChannel().heldFrames().isEmpty());
    QCOMPARE(panel->accessRow()->valueText(), "Pasif");
    socketChannel().holdFrames(false);
    // Once the held frames go out, the row reads Aktif and the button's tooltip becomes Düzenle.
    QTRY_COMPARE(panel->accessRow()->valueText(), "Aktif");
    QCOMPARE(panel->accessButton()->toolTip(), "Düzenle");

    // The sub-user signs in with the company ID.
    QVERIFY(signsIn(QStringLiteral("ali@example.com"), QStringLiteral("abcdef1")));
}

void TestEmployeeAccess::loginTypes_data()
{
    QTest::addColumn<QJsonObject>("existing");
    QTest::addColumn<QString>("chosenType");
    QTest::addColumn<bool>("selfTalletOn");
    QTest::addColumn<QJsonArray>("roles");

    // A new login switched to the employee type, with its self_tallet switch turned on, stores
    // user, employee and self_tallet.
    QTest::newRow("a new employee login with its switch")
        << QJsonObject{} << "employee" << true << QJsonArray{"user", "employee", "self_tallet"};
    // Turning a user login into an employee drops its menu roles and its employee list, leaving
    // user and employee.
    QTest::newRow("a user login turned employee")
        << QJsonObject{{"roles", QJsonArray{"user", "menu_access_projects", "accounting_delete_records"}},
                       {"employees", QJsonArray{"employees/someone"}}}
        << "employee" << false << QJsonArray{"user", "employee"};
    // Turning an employee login back into a user drops the employee role but keeps self_tallet.
    QTest::newRow("an employee login with self_tallet turned user")
        << QJsonObject{{"roles", QJsonArray{"user", "employee", "self_tallet"}}} << "user" << false
        << QJsonArray{"user", "self_tallet"};
    // With no type change, a role stored twice is saved once.
    QTest::newRow("a key stored twice")
        << QJsonObject{{"roles", QJsonArray{"user", "menu_access_projects", "menu_access_projects"}}} << ""
        << false << QJsonArray{"user", "menu_access_projects"};
}

void TestEmployeeAccess::loginTypes()
{
    QFETCH(QJsonObject, existing);
    QFETCH(QString, chosenType);
    QFETCH(bool, selfTalletOn);
    QFETCH(QJsonArray, roles);

    // The serial keeps each row's employee name and e-mail unique, so rows never clash on a taken
    // login.
    const QString serial = QString::number(++m_serial);
    const auto employee = createEmployee(QStringLiteral("tür ") + serial);
    QVERIFY(employee);
    const QString email = QStringLiteral("tur%1@example.com").arg(serial);
    QJsonObject record;
    if (!existing.isEmpty()) {
        // The e-mail is stored with the existing login, so the save below keeps it.
        existing.insert(QStringLiteral("user"), email);
        QVERIFY(!createLogin(*employee, existing).value("_id").toString().isEmpty());
        record = storedLogin(*employee->id);
    }
    EmployeeLoginSettings::open(employee, record);
    EmployeeLoginSettings *settings = topSettings();
    QVERIFY(settings);
    // The stored employee id resolves to one visible employee before the type change.
    if (existing.value("employees").toArray().size() > 0)
        QCOMPARE(settings->state().visibleEmployees().size(), 1);

    if (chosenType == u"employee") {
        // Starting on the last tab shows that choosing the employee type jumps back to tab 0,
        // drops a tab and empties the employee list.
        settings->tabs()->setCurrentIndex(settings->tabs()->count() - 1);
        QTest::mouseClick(settings->typeToggle()->employeeSegment(), Qt::LeftButton);
        QCOMPARE(settings->tabs()->currentIndex(), 0);
        QCOMPARE(settings->tabs()->count(), 2);
        QVERIFY(settings->state().visibleEmployees().isEmpty());
    } else if (chosenType == u"user") {
        QTest::mouseClick(settings->typeToggle()->userSegment(), Qt::LeftButton);
        QCOMPARE(settings->tabs()->count(), 3);
    }
    const bool employeeType = settings->state().type().value() == u"employee";
    // self_tallet is offered only to the employee type, and menu_access_projects only to the user
    // type.
    QCOMPARE(settings->detailsTab()->isRoleShown(QStringLiteral("self_tallet")), employeeType);
    QCOMPARE(settings->detailsTab()->isRoleShown(QStringLiteral("menu_access_projects")), !employeeType);
    if (selfTalletOn)
        QTest::mouseClick(settings->detailsTab()->roleSwitch(QStringLiteral("self_tallet")), Qt::LeftButton);

    // An existing login is saved with an empty password: the stored one stays.
    fillAndSave(settings, email, existing.isEmpty() ? QStringLiteral("yeni-parola") : QString());
    QTRY_VERIFY(!topSettings());
    const QJsonObject stored = storedLogin(*employee->id);
    QCOMPARE(stored.value("roles").toArray(), roles);
    if (chosenType == u"employee")
        QCOMPARE(stored.value("employees").toArray(), QJsonArray{});
    const QList<QJsonObject> writes = loginWrites();
    // The form saves exactly once, whether it creates a login or changes one.
    QCOMPARE(writes.size(), 1);
    if (!existing.isEmpty()) {
        // The write for an existing login leaves out the password field entirely, so the old
        // password still signs in.
        QVERIFY(!writes.first().contains("password"));
        QVERIFY(signsIn(email, kOldPassword));
    }
}

void TestEmployeeAccess::fieldChecks_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("sent");
    QTest::addColumn<QString>("storedEmail");
    QTest::addColumn<QString>("sentPassword");

    // An empty e-mail is refused.
    QTest::newRow("empty e-mail") << ""
                                  << "abcdef" << false << ""
                                  << "";
    // An e-mail without a dot in its domain is refused.
    QTest::newRow("no domain dot") << "a@b"
                                   << "abcdef" << false << ""
                                   << "";
    // A new login needs a password.
    QTest::newRow("no password for a new login") << "c@d.co"
                                                 << "" << false << ""
                                                 << "";
    // Five characters are too short.
    QTest::newRow("five characters") << "c@d.co"
                                     << "abcde" << false << ""
                                     << "";
    // Blanks are trimmed before the length check, so " abcde " counts as 5 and is refused.
    QTest::newRow("five between blanks") << "c@d.co"
                                         << " abcde " << false << ""
                                         << "";
    // The e-mail is trimmed before it is stored.
    QTest::newRow("e-mail between blanks") << " a@b.co "
                                           << "abcdef" << true << "a@b.co"
                                           << "abcdef";
    // " abcdef " trims to six characters, which are sent and work for signing in.
    QTest::newRow("six between blanks") << "e@f.co"
                                        << " abcdef " << true << "e@f.co"
                                        << "abcdef";
}

void TestEmployeeAccess::fieldChecks()
{
    QFETCH(QString, email);
    QFETCH(QString, password);
    QFETCH(bool, sent);
    QFETCH(QString, storedEmail);
    QFETCH(QString, sentPassword);

    const auto employee = createEmployee(QStringLiteral("alan ") + QString::number(++m_serial));
    QVERIFY(employee);
    EmployeeLoginSettings::open(employee, {});
    EmployeeLoginSettings *settings = topSettings();
    QVERIFY(settings);
    // Saving from tab 2 shows that a failed check brings back tab 0, where the fields are.
    settings->tabs()->setCurrentIndex(2);
    fillAndSave(settings, email, password);
    if (!sent) {
        // The checks run a moment after the save, once the first tab is laid out; a loaded machine
        // may take longer for it.
        QTRY_VERIFY(!settings->detailsTab()->emailField()->errorText().isEmpty() ||
                    !settings->detailsTab()->passwordField()->errorText().isEmpty());
        QTest::qWait(300); // a write sent all the same would have reached the recorder
        QVERIFY(loginWrites().isEmpty());
        QCOMPARE(settings->tabs()->currentIndex(), 0);
        QCOMPARE(topSettings(), settings);
        // The field keeps exactly what was typed; it is not trimmed on a refusal.
        QCOMPARE(settings->detailsTab()->emailField()->text(), email);
        return;
    }
    QTRY_VERIFY(!topSettings());
    const QList<QJsonObject> writes = loginWrites();
    QCOMPARE(writes.size(), 1);
    // The write carries the trimmed password, and the stored user is the trimmed e-mail.
    QCOMPARE(writes.first().value("password").toString(), sentPassword);
    QCOMPARE(storedLogin(*employee->id).value("user").toString(), storedEmail);
    QVERIFY(signsIn(storedEmail, sentPassword));
}

void TestEmployeeAccess::takenEmailKeepsWindow()
{
    const auto first = createEmployee(QStringLiteral("birinci kişi"));
    const auto second = createEmployee(QStringLiteral("ikinci kişi"));
    QVERIFY(first && second);
    createLogin(*first, {{"user", "ayni@example.com"}, {"roles", QJsonArray{"user"}}});

    EmployeeLoginSettings::open(second, {});
    EmployeeLoginSettings *settings = topSettings();
    QVERIFY(settings);
    // The same address in other letter cases still counts as taken.
    fillAndSave(settings, QStringLiteral("AYNI@Example.com"), QStringLiteral("abcdef"));
    // The refusal arrives as a toast whose code line contains login_taken.
    QTRY_VERIFY(toastCodes().join(' ').contains("login_taken"));
    QTRY_VERIFY(!settings->state().saving().value());
    // After the refusal the window stays open, keeps both fields as typed, re-enables saving and
    // stores nothing.
    QCOMPARE(topSettings(), settings);
    QCOMPARE(settings->detailsTab()->emailField()->text(), "AYNI@Example.com");
    QCOMPARE(settings->detailsTab()->passwordField()->text(), "abcdef");
    QVERIFY(windowSaveButton(settings)->isEnabled());
    QVERIFY(storedLogin(*second->id).isEmpty());
}

void TestEmployeeAccess::pickersChangeOnlyWhatIsChosen()
{
    const auto employee = createEmployee(QStringLiteral("seçen kişi"));
    QVERIFY(employee);
    const QJsonObject project =
        m_client
            ->run(QStringLiteral("record.new"),
                  {{"collection", "projects"}, {"record", QJsonObject{{"name", "köprü"}}}})
            .object();
    const QString projectId = project.value("_id").toString();
    QTRY_VERIFY(std::any_of(projectList().value().cbegin(), projectList().value().cend(),
                            [&](const auto &p) { return p->id == projectId; }));
    // Cleared so that the check below can only pass if the pick sets it.
    settings().setLastSelectedProjectId(QString());

    EmployeeLoginSettings::open(employee, {});
    EmployeeLoginSettings *form = topSettings();
    QVERIFY(form);
    // The empty-list label is shown in italics.
    QVERIFY(form->employeesTab()->emptyLabel()->font().italic());

    // Ticks in the employee picker that is closed with "Kapat" change nothing.
    QTest::mouseClick(form->employeesTab()->addButton(), Qt::LeftButton);
    auto *picker = qobject_cast<EmployeeSelectPop *>(QApplication::activeModalWidget());
    QVERIFY(picker);
    QListView *list = picker->list();
    QVERIFY(list->model()->rowCount() > 0);
    // Ticks the first employee, then dismisses the picker with its close button.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualRect(list->model()->index(0, 0)).center());
    QTest::mouseClick(picker->closeButton(), Qt::LeftButton);
    QTRY_VERIFY(!QApplication::activeModalWidget());
    // Closing the picker discards the tick.
    QVERIFY(form->state().visibleEmployees().isEmpty());

    // A project picked becomes a visible project once, and the last selected project.
    for (int pick = 0; pick < 2; ++pick) {
        QTest::mouseClick(form->projectsTab()->addButton(), Qt::LeftButton);
        auto *popup = qobject_cast<ProjectSelectPopup *>(QApplication::activePopupWidget());
        QVERIFY(popup);
        // Finds the new project's row among the popup's listed projects, since other projects may
        // come before it.
        const int row = int(popup->listedProjects().indexOf(
            *std::find_if(popup->listedProjects().cbegin(), popup->listedProjects().cend(),
                          [&](const auto &p) { return p->id == projectId; })));
        QListView *projects = popup->list();
        QTest::mouseClick(projects->viewport(), Qt::LeftButton, {},
                          projects->visualRect(projects->model()->index(row, 0)).center());
        QTRY_VERIFY(!QApplication::activePopupWidget());
    }
    QCOMPARE(form->state().visibleProjects().value(), QStringList{projectId});
    QCOMPARE(settings().lastSelectedProjectId(), projectId);
    // The list shows the project's stored name "köprü" capitalised.
    QCOMPARE(form->projectsTab()->model()->index(0, 0).data().toString(), "Köprü");

    // The remove button takes it out again.
    QListView *rows = form->projectsTab()->list();
    // Switching to the projects tab gives the list its geometry, so the row rectangle is real.
    form->tabs()->setCurrentIndex(2);
    QTRY_VERIFY(rows->isVisible());
    const QRect rowRect = rows->visualRect(rows->model()->index(0, 0));
    QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                      LoginAccessDelegate::removeButtonRect(rowRect).center());
    QVERIFY(form->state().visibleProjects().isEmpty());
}

void TestEmployeeAccess::windowsKeyedByEmployee()
{
    const auto first = createEmployee(QStringLiteral("aynı ad"));
    // Two employees with the same name: windows are told apart by employee id, not by name.
    const auto second = createEmployee(QStringLiteral("aynı ad"));
    QVERIFY(first && second);
    EmployeeLoginSettings::open(first, {});
    EmployeeLoginSettings::open(second, {});
    QCOMPARE(mdiController().windows().size(), 2);
    // Opening the first employee again reuses its window, which becomes the last one, instead of
    // adding a third.
    EmployeeLoginSettings::open(first, {});
    QCOMPARE(mdiController().windows().size(), 2);
    QCOMPARE(mdiController().windows().last()->refKey(), "EmployeeLoginSettings" + *first->id);
}

void TestEmployeeAccess::phoneSaveSendsOnce()
{
    // On the mobile layout the form is not an MDI window, so it is found among all widgets.
    deviceType().set(DeviceType::mobile);
    const auto employee = createEmployee(QStringLiteral("telefon kişi"));
    QVERIFY(employee);
    EmployeeLoginSettings::open(employee, {});
    // On the phone layout the form is pushed as a page of its own.
    QPointer<EmployeeLoginSettings> form;
    for (QWidget *widget : QApplication::allWidgets())
        if (auto *found = qobject_cast<EmployeeLoginSettings *>(widget))
            form = found;
    QVERIFY(form);
    QToolButton *save = form->phoneSaveButton();
    QVERIFY(save);
    QTRY_VERIFY(save->isVisible());
    type(form->detailsTab()->emailField()->edit(), QStringLiteral("telefon@example.com"));
    type(form->detailsTab()->passwordField()->edit(), QStringLiteral("abcdef"));

    // The reply is held, so the form stays in its saving state while more clicks arrive.
    m_fixture->proxy().holdAction(QStringLiteral("record.new"));
    // A double click, then a check that saving has begun and the button is disabled, then a third
    // click during the save.
    QTest::mouseClick(save, Qt::LeftButton);
    QTest::mouseClick(save, Qt::LeftButton);
    QTRY_VERIFY(form->state().saving().value());
    QVERIFY(!save->isEnabled());
    QTest::mouseClick(save, Qt::LeftButton);
    // The reply is held only once the service has hashed the password: wait for it, not for a time.
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 1);
    QTest::qWait(300); // a second write would go out meanwhile
    m_fixture->proxy().releaseAll();
    QTRY_VERIFY(!form);
    // Three clicks, one login write.
    QCOMPARE(loginWrites().size(), 1);
    QVERIFY(signsIn(QStringLiteral("telefon@example.com"), QStringLiteral("abcdef")));
}

void TestEmployeeAccess::panelRows_data()
{
    QTest::addColumn<QJsonObject>("employee");
    // values[0] is the gender text and values[1] the archive text.
    QTest::addColumn<QStringList>("values"); // ID, gender, archive
    QTest::addColumn<RateLines>("rates");

    // Rates follow table order, a zero rate is left out, and the default currency's line is
    // flagged true.
    QTest::newRow("rates in table order, the default marked")
        << QJsonObject{{"gender", "male"},
                       {"email", "Irmak.IIKI@Example.com"},
                       {"identity_number", "TR-iI-42"},
                       {"hourly_rates", QJsonObject{{"TRY", 150}, {"USD", 10}, {"EUR", 0}}},
                       {"default_currency", "USD"}}
        << QStringList{"Erkek", "Aktif"}
        << RateLines{{"TRY: ₺150.00/Saat", false}, {"USD: $10.00/Saat", true}};
    // The gender "x" shows as Kadın, an archived employee shows Arşivde, and a table with only a
    // zero rate gives no lines.
    QTest::newRow("another gender, archived, no positive rate")
        << QJsonObject{{"gender", "x"}, {"archived", true}, {"hourly_rates", QJsonObject{{"TRY", 0}}}}
        << QStringList{"Kadın", "Arşivde"} << RateLines{};
}

void TestEmployeeAccess::panelRows()
{
    QFETCH(QJsonObject, employee);
    QFETCH(QStringList, values);
    QFETCH(RateLines, rates);

    const auto record = createEmployee(QStringLiteral("zeynep kaya"), employee);
    QVERIFY(record);
    EmployeeProfileWidget *panel = showPanel(record);
    using Row = EmployeeProfileWidget::Row;
    // Identifiers, codes and addresses as stored, whatever the Turkish case rules would make of them.
    QCOMPARE(panel->row(Row::IdRow)->valueText(), *record->key);
    if (employee.contains("email")) {
        QCOMPARE(panel->row(Row::EmailRow)->valueText(), employee["email"].toString());
        QCOMPARE(panel->row(Row::IdentityRow)->valueText(), employee["identity_number"].toString());
    }
    // The stored lowercase name is shown with each word capitalised.
    QCOMPARE(panel->nameLabel()->text(), "Zeynep Kaya");
    QCOMPARE(panel->row(Row::GenderRow)->valueText(), values[0]);
    QCOMPARE(panel->avatar()->look().color, employeeAvatarColour(record->gender));
    QCOMPARE(panel->row(Row::ArchiveRow)->valueText(), values[1]);
    // The archive value is red when the employee is archived and green otherwise.
    QCOMPARE(panel->row(Row::ArchiveRow)->valueColour(),
             record->archived ? QColor(0xF4, 0x43, 0x36) : QColor(0x4C, 0xAF, 0x50));
    // The rates row stays visible even with no lines.
    QVERIFY(!panel->row(Row::RatesRow)->isHidden());
    QCOMPARE(panel->row(Row::RatesRow)->lines(), rates);
    // Missing values show "-"; no skills, no skills row.
    for (Row row : {Row::PhonesRow, Row::InsuranceRow, Row::RegistrationRow, Row::BirthRow, Row::AddressRow,
                    Row::DescriptionRow})
        QCOMPARE(panel->row(row)->valueText(), "-");
    if (!employee.contains("email"))
        QCOMPARE(panel->row(Row::EmailRow)->valueText(), "-");
    QVERIFY(panel->row(Row::SkillsRow)->isHidden());
}

void TestEmployeeAccess::reloadWithoutLoginKeepsAccess()
{
    const auto employee = createEmployee(QStringLiteral("erişimli"));
    QVERIFY(employee);
    EmployeeProfileWidget *panel = showPanel(employee);
    QCOMPARE(panel->accessRow()->valueText(), "Pasif");
    // Replacing the panel's login data with a record that has a user makes the row read Aktif at
    // once.
    panel->state().loginData().replaceAll({{"user", "var@example.com"}});
    QCOMPARE(panel->accessRow()->valueText(), "Aktif");
    // A reload that finds no login on the service still leaves the row Aktif and the button
    // visible.
    panel->state().load();
    QVERIFY(panel->spinner()->isVisible());
    QTRY_VERIFY(!panel->state().isLoading().value());
    QCOMPARE(panel->accessRow()->valueText(), "Aktif");
    QVERIFY(panel->accessButton()->isVisible());
}

void TestEmployeeAccess::subUserCannotGiveAccess()
{
    // A sub-user with personnel menu access sees the access button, but it is disabled.
    setUserRoles({QStringLiteral("user"), QStringLiteral("menu_access_personnel")});
    const auto employee = createEmployee(QStringLiteral("yetkisiz"));
    QVERIFY(employee);
    EmployeeProfileWidget *panel = showPanel(employee);
    QVERIFY(!panel->accessButton()->isEnabled());
    QVERIFY(panel->accessButton()->isVisible());
}

void TestEmployeeAccess::editButtonOpensEmployeeForm()
{
    const auto employee = createEmployee(QStringLiteral("düzenlenen"));
    QVERIFY(employee);
    EmployeeProfileWidget *panel = showPanel(employee);
    QCOMPARE(panel->editButton()->toolTip(), "Personeli Düzenle");
    QTest::mouseClick(panel->editButton(), Qt::LeftButton);
    QVERIFY(!mdiController().windows().isEmpty());
    QVERIFY(qobject_cast<EmployeeAdd *>(mdiController().windows().last()->page()));
    // The employee form is keyed as EmployeeAdd plus the employee's id.
    QCOMPARE(mdiController().windows().last()->refKey(), "EmployeeAdd" + *employee->id);
}

void TestEmployeeAccess::textsFollowLanguage()
{
    const auto employee = createEmployee(QStringLiteral("dil"));
    QVERIFY(employee);
    EmployeeProfileWidget *panel = showPanel(employee);
    EmployeeLoginSettings::open(employee, {});
    EmployeeLoginSettings *settings = topSettings();
    QVERIFY(settings);
    // Replaces the language table while the panel and the form are open; their texts must follow
    // without being reopened.
    lang().replaceAll({{"L533", "app access"},
                       {"L347", "Passive"},
                       {"L192", "Sign-in"},
                       {"L396", "Projects"},
                       {"L136", "E-mail"},
                       {"L215", "No project chosen."},
                       {"L424", "access to the timesheet menu"},
                       {"L322", "may delete ledger records"}});
    // Labels are shown with each word capitalised, so "app access" reads App Access.
    QCOMPARE(panel->accessRow()->labelText(), "App Access");
    QCOMPARE(panel->accessRow()->valueText(), "Passive");
    QCOMPARE(settings->tabs()->tabText(0), "Sign-in");
    QCOMPARE(settings->tabs()->tabText(2), "Projects");
    QCOMPARE(settings->detailsTab()->emailField()->label(), "E-mail");
    QCOMPARE(settings->projectsTab()->emptyLabel()->text(), "No project chosen.");
    // The role switches' titles too, capitalised as the form shows them.
    QCOMPARE(settings->detailsTab()->roleTitle("menu_write_tallet"), "Access To The Timesheet Menu");
    QCOMPARE(settings->detailsTab()->roleTitle("accounting_delete_records"), "May Delete Ledger Records");
    QCOMPARE(settings->detailsTab()->roleSwitch("accounting_delete_records")->accessibleName(),
             "May Delete Ledger Records");
    // With an empty table the form falls back to its built-in Turkish texts.
    lang().replaceAll({});
    QCOMPARE(settings->tabs()->tabText(0), "Giriş Bilgileri");
    QCOMPARE(settings->detailsTab()->roleTitle("menu_write_tallet"), "Tallet Yaz Menüsüne Erişim");
}
