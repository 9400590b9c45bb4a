/*
 * Photographs the employee profile panel and the login settings window, in both themes.
 * initTestCase signs in as a manager and creates two employees through the service, one with many
 * filled fields and no login, and one that gets a login with roles, a dead employee id and a dead
 * project id. screens then runs once per data row: it applies the theme, shows each employee's
 * panel in a host window and captures it, opens the login settings for the employee with a login
 * and captures each tab and the employee type. It closes the window before the next row.
 */
#include "employees/employee_login_settings.h"
#include "employees/employee_login_settings_state.h"
#include "employees/employee_profile_state.h"
#include "employees/employee_profile_widget.h"
#include "employees/login_type_toggle.h"
#include "records/employee_model.h"
#include "records/project_model.h"
#include "screen_capture.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/theme.h"
#include "sign_in_fixture.h"
#include "test_client.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QApplication>
#include <QJsonArray>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QVBoxLayout>

// The employee profile panel and the login settings photographed in a virtual X server, in the dark
// and the light theme.
class TestEmployeeAccessScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void screens_data();
    void screens();

private:
    // Returns null, after a warning, when the new employee does not appear in the employee list;
    // initTestCase verifies both results.
    std::shared_ptr<EmployeeModel> createEmployee(const QJsonObject &record);

    // Destroyed last in cleanupTestCase, after the client that uses its service URL and token.
    std::unique_ptr<SignInFixture> m_fixture;
    std::unique_ptr<TestClient> m_client;
    // The employee with many filled fields and no login.
    std::shared_ptr<EmployeeModel> m_without;
    // The employee that initTestCase gives a login.
    std::shared_ptr<EmployeeModel> m_with;
    // The login record as the service returned it after creating it, passed as-is to the settings
    // form.
    QJsonObject m_login;
};

namespace {

void shoot(const QWidget *widget, const QString &name)
{
    // Hands the widget's on-screen rectangle, found from its global top-left and its size, to
    // screenArea under the given file name.
    screenArea(QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()), name);
}

} // namespace

std::shared_ptr<EmployeeModel> TestEmployeeAccessScreens::createEmployee(const QJsonObject &record)
{
    // The service's reply to record.new carries the new record's id under _id.
    const QString id =
        m_client->run(QStringLiteral("record.new"), {{"collection", "employees"}, {"record", record}})
            .object()
            .value("_id")
            .toString();
    std::shared_ptr<EmployeeModel> listed;
    // Polls the global employee list until the pushed record shows up, within QTest's default
    // wait.
    if (!QTest::qWaitFor([&] {
            for (const auto &employee : employeeList().value())
                if (employee->id == id)
                    listed = employee;
            return listed != nullptr;
        }))
        qWarning("the employee %s was not listed", qPrintable(id));
    return listed;
}

void TestEmployeeAccessScreens::initTestCase()
{
    m_fixture = std::make_unique<SignInFixture>();
    QVERIFY(m_fixture->signInAsManager());
    m_client = std::make_unique<TestClient>(m_fixture->service().url(), m_fixture->company().token);
    // Filled fields give the profile rows real values for the screenshot: two phones, rates and
    // balances in two currencies, skills and an address.
    m_without = createEmployee({{"name", "ayşe yılmaz"},
                                {"gender", "female"},
                                {"email", "ayse@example.com"},
                                {"phones", QJsonArray{"+905551112233", "+905554445566"}},
                                {"identity_number", "12345678901"},
                                {"registration_date", qint64(1718409600000)},
                                {"birth_date", qint64(631152000000)},
                                {"address", "kadıköy, istanbul"},
                                {"description", "kalıp ustası, 12 yıllık deneyim"},
                                {"skills", QJsonArray{"kalıp", "demir", "beton döküm"}},
                                {"hourly_rates", QJsonObject{{"TRY", 150}, {"USD", 10}}},
                                {"default_currency", "USD"},
                                {"balance", QJsonObject{{"TRY", -2500}, {"USD", 40}}}});
    m_with = createEmployee({{"name", "mehmet demir"}, {"gender", "male"}});
    QVERIFY(m_without && m_with);
    m_client->run(QStringLiteral("record.new"),
                  {{"collection", "projects"}, {"record", QJsonObject{{"name", "köprü onarımı"}}}});
    // Read straight after creating the project; an empty list yields an empty id.
    const QString project = projectList().isEmpty() ? QString() : projectList().at(0)->id.value_or(QString());
    m_login =
        m_client
            ->run(QStringLiteral("record.new"),
                  {{"collection", "login"},
                   {"record",
                    QJsonObject{{"user_id", *m_with->id},
                                {"user", "mehmet@example.com"},
                                {"password", "abcdef"},
                                {"roles", QJsonArray{"user", "menu_access_projects", "menu_write_tallet"}},
                                {"employees", QJsonArray{*m_without->id, "employees/gone"}},
                                {"projects", QJsonArray{project, "projects/gone"}}}}})
            .object();
    QVERIFY(m_login.contains("_id"));
}

void TestEmployeeAccessScreens::cleanupTestCase()
{
    m_client.reset();
    m_fixture.reset();
}

void TestEmployeeAccessScreens::screens_data()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("dark") << true;
    QTest::newRow("light") << false;
}

void TestEmployeeAccessScreens::screens()
{
    QFETCH(bool, dark);
    const QString suffix = dark ? QStringLiteral("_dark.png") : QStringLiteral("_light.png");
    // The first argument is the accent colour passed to the theme; the flag picks dark or light.
    Theme::instance().apply(QColor::fromRgba(0xff009fe3), dark);

    for (const auto &[employee, name] :
         {std::pair{m_without, "employee_profile_no_access"}, std::pair{m_with, "employee_profile_access"}}) {
        QWidget host;
        host.move(10, 10);
        // Tall enough for the whole panel to fit, so nothing scrolls out of the shot.
        host.resize(380, 980);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *panel = new EmployeeProfileWidget(employee, &host);
        layout->addWidget(panel);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        // The shot is taken only after the panel has finished loading, plus a pause for painting
        // to settle.
        QTRY_VERIFY(!panel->state().isLoading().value());
        QTest::qWait(300);
        shoot(&host, QLatin1String(name) + suffix);
    }

    EmployeeLoginSettings::open(m_with, m_login);
    // The form was just opened, so it is the last MDI window.
    ResizableWindow *window = mdiController().windows().last();
    auto *form = qobject_cast<EmployeeLoginSettings *>(window->page());
    QVERIFY(form);
    // Wholly inside the program window, the save button included.
    window->move(40, 10);
    QTest::qWait(600);
    shoot(window, QStringLiteral("login_settings_user") + suffix);
    // Tabs 1 and 2 are captured after tab 0, each after a short pause for painting.
    form->tabs()->setCurrentIndex(1);
    QTest::qWait(200);
    shoot(window, QStringLiteral("login_settings_employees") + suffix);
    form->tabs()->setCurrentIndex(2);
    QTest::qWait(200);
    shoot(window, QStringLiteral("login_settings_projects") + suffix);
    // Switching the toggle to the employee type changes the form, which is captured as a fourth
    // shot.
    QTest::mouseClick(form->typeToggle()->employeeSegment(), Qt::LeftButton);
    QTest::qWait(300);
    shoot(window, QStringLiteral("login_settings_employee") + suffix);
    // Waiting until no window is left keeps the next data row's `windows().last()` pointing at its
    // own form.
    mdiController().closeWindow(window->key());
    QTRY_VERIFY(mdiController().windows().isEmpty());
}

// The moc output included below carries the meta-object code of the Q_OBJECT class declared in
// this .cpp file.
CORVANA_QTEST_MAIN(test_employee_access_screens, TestEmployeeAccessScreens)
#include "access_screens.moc"
