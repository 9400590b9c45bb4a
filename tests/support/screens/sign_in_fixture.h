#pragma once

#include "app/corvana.h"
#include "registered_company.h"
#include "shell/controls/custom_snack_bar.h"
#include "test_client.h"
#include "test_service.h"

#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

class DelayingProxy;
class Home;
class LoginHome;
class LoginTextField;
class QAbstractButton;
class RequestRecorder;
class ToastCard;

// The program window against the real service in this process, with its preference store in a
// temporary folder and the keyring of the private session the test runs in (when there is none,
// the credentials live only in memory, as the program keeps them without a keyring).
//
// Screens of the home frame start from a signed-in manager:
//
//   SignInFixture fixture;
//   Home *home = fixture.signInAsManager();   // a registered company, the splash's sign-in
//   fixture.company().userId;                  // the manager's "login" record
class SignInFixture
{
public:
    using Manager = RegisteredCompany;

    // adjust: the service's settings beyond the outbox it always has, as TestService takes them.
    explicit SignInFixture(std::function<void(Config &)> adjust = {});
    ~SignInFixture();

    TestService &service() { return *m_service; }
    // Stops the service and starts a new one on the same port with a data folder of its own, so
    // that it signs with another secret and takes no token of the old one.
    void restartService();
    // Sends the program's requests, and the push channel, through a proxy that records the requests
    // and can hold their replies.
    void useProxy();
    DelayingProxy &proxy() { return *m_proxy; }
    RequestRecorder &recorder() { return *m_recorder; }

    // A root view as the program opens it; the start ends on the sign-in screens or the home frame.
    Corvana *openRoot();
    void closeRoot();
    Corvana *root() const { return m_root.get(); }
    LoginHome *loginHome() const;
    bool onHomeFrame() const;
    Home *home() const;

    // Registers a company through the service's actions, stores its manager's credentials and opens
    // the program, whose automatic sign-in ends on the home frame. Nothing when a step fails.
    Home *signInAsManager(const QString &email = QStringLiteral("patron@example.com"),
                          const QString &phone = QStringLiteral("+905551234567"));
    // Registers a company as signInAsManager does, gives it a sub-user holding these role keys
    // (for the employee record employeeId when given; see seedEmployee) and opens the program
    // signed in as that sub-user. Nothing when a step fails.
    Home *signInAsSubUser(const QStringList &roles, const QString &employeeId = {});
    // The sub-user's "login" record as stored, after signInAsSubUser.
    const QJsonObject &subUser() const { return m_subUser; }
    // A client of the company's manager, for what a test sets up beside the program (after either
    // sign-in).
    TestClient managerClient() const;
    // The page indices of the side-bar entries the signed-in user is offered, in their order.
    QList<int> offeredPages() const;
    // An employee written by the manager; its "_id", or an empty text when the write failed.
    QString seedEmployee(const QString &name);
    // The company of the last signInAsManager.
    const RegisteredCompany &company() const { return *m_company; }

    // Opens a sub-page from the welcome card by its button's object name.
    QWidget *openFromWelcomeCard(const char *buttonName);

    // A company registered straight through the service's actions (only its addresses and password
    // when that fails; the reason is in the test log).
    Manager registerCompany(const QString &email, const QString &phone, const QString &password);
    // The last code of `digits` digits sent to the phone number or e-mail address.
    QString codeSentTo(const QString &to, int digits) const;
    // The text of the last message sent to the phone number or e-mail address.
    QString lastMessageTo(const QString &to) const;
    QStringList toastMessages() const;

    // Whether the keyring holds the key that protects the stored credentials.
    static bool keyringHoldsKey();
    // The process of the keyring of the private session the test runs in (0 when there is none).
    static qint64 keyringDaemon();

    static void type(LoginTextField *field, const QString &text);
    static void click(QAbstractButton *button);
    static void pressEnter(LoginTextField *field);
    // Types the full name, phone, e-mail, password and confirmation into the registration form's
    // fields and presses Enter in the last.
    static void fillRegistration(QWidget *page, const QStringList &texts);

private:
    QTemporaryDir m_settingsDir;
    CustomSnackBar m_snackBar;
    std::function<void(Config &)> m_adjust; // the service's settings, kept for restartService()
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    std::unique_ptr<RequestRecorder> m_recorder;
    std::unique_ptr<Corvana> m_root;
    std::optional<RegisteredCompany> m_company;
    QJsonObject m_subUser;
};

// Finds the widget of type T named `name` below `parent`, failing the test when there is none.
template<typename T> T *child(const QObject *parent, const char *name)
{
    T *found = parent ? parent->findChild<T *>(QString::fromLatin1(name)) : nullptr;
    if (!found)
        qWarning("no %s", name);
    return found;
}
