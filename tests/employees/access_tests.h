#pragma once

#include <QJsonObject>
#include <QObject>

#include <memory>

class EmployeeLoginSettings;
class EmployeeProfileWidget;
class SignInFixture;
class TestClient;
struct EmployeeModel;

// The employee profile panel and the login settings in the program signed in as a manager against
// the real service, its requests passing a recording proxy.
class TestEmployeeAccess : public QObject
{
    Q_OBJECT
public:
    TestEmployeeAccess();
    ~TestEmployeeAccess() override;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void cleanupTestCase();

    void grantingAccessTurnsPanelActive();
    void loginTypes_data();
    void loginTypes();
    void fieldChecks_data();
    void fieldChecks();
    void takenEmailKeepsWindow();
    void pickersChangeOnlyWhatIsChosen();
    void windowsKeyedByEmployee();
    void phoneSaveSendsOnce();
    void panelRows_data();
    void panelRows();
    void reloadWithoutLoginKeepsAccess();
    void subUserCannotGiveAccess();
    void editButtonOpensEmployeeForm();
    void textsFollowLanguage();

private:
    // Stores an employee through the service; returns it once its push has reached the program.
    std::shared_ptr<EmployeeModel> createEmployee(const QString &name, const QJsonObject &more = {});
    // Stores a login for the employee through the service.
    QJsonObject createLogin(const EmployeeModel &employee, const QJsonObject &members);
    // The employee's stored login (empty when there is none).
    QJsonObject storedLogin(const QString &employeeId);
    bool signsIn(const QString &email, const QString &password);
    // The panel of the employee in a window of its own, once its first lookup has ended.
    EmployeeProfileWidget *showPanel(std::shared_ptr<const EmployeeModel> employee);
    // The login settings of the top inner window.
    static EmployeeLoginSettings *topSettings();
    // Types into the first tab's fields and saves through the window's button.
    void fillAndSave(EmployeeLoginSettings *settings, const QString &email, const QString &password);
    QList<QJsonObject> loginWrites() const;

    std::unique_ptr<SignInFixture> m_fixture;
    std::unique_ptr<TestClient> m_client;
    std::unique_ptr<QWidget> m_panelHost;
    int m_serial = 0;
};
