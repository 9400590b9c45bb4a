/*
 * Drives the sign-in screens into chosen states through the shared fixture and saves a PNG picture
 * of each. Most pictures come from grabbing the root widget; the toast and the country dialog are
 * separate windows, so those pictures capture an area of the screen with screenArea. Each test
 * opens the root and waits for the login home. It then navigates, types and clicks, and waits
 * fixed times for the screen to settle before saving. init and cleanup give every test and data
 * row a fresh fixture.
 */
#include "app/login/country_picker.h"
#include "app/login/login_home.h"
#include "app/login/login_home_state.h"
#include "app/login/login_text_field.h"
#include "app/login/password_reset_target.h"
#include "app/login/register.h"
#include "app/login/register_state.h"
#include "app/login/welcome_screen.h"
#include "screen_capture.h"
#include "server/push_channel.h"
#include "sign_in_fixture.h"
#include "test_program.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>
#include <QTest>

// What the sign-in screens look like, saved as pictures for people to look at.
class TestSignInScreens : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { m_fixture = std::make_unique<SignInFixture>(); }
    void cleanup() { m_fixture.reset(); }

    void welcomeCard();
    void registrationCodeStepAndWelcome();
    void resetPage();
    void signInAndForgottenPasswordPages_data();
    void signInAndForgottenPasswordPages();
    void endedSessionToast();
    void countryPicker_data();
    void countryPicker();

private:
    void save(const QString &name);

    std::unique_ptr<SignInFixture> m_fixture;
};

void TestSignInScreens::save(const QString &name)
{
    // The name becomes a file in CORVANA_SCREENSHOT_DIR, e.g. signin_welcome_card becomes
    // signin_welcome_card.png in that folder.
    const QString path = QStringLiteral(CORVANA_SCREENSHOT_DIR "/%1.png").arg(name);
    // The grab covers only the root widget and its children; a failed save fails the test, with
    // the path as its message.
    QVERIFY2(m_fixture->root()->grab().save(path), qPrintable(path));
}

void TestSignInScreens::welcomeCard()
{
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    QTest::qWait(3200); // every item has appeared
    save(QStringLiteral("signin_welcome_card"));
}

void TestSignInScreens::registrationCodeStepAndWelcome()
{
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    // The cast yields null if the opened page is not a Register, and the QVERIFY below then stops
    // the test.
    auto *page = qobject_cast<Register *>(m_fixture->openFromWelcomeCard("registerButton"));
    QVERIFY(page);
    SignInFixture::fillRegistration(page,
                                    {"Ayşe Yılmaz", "5321234567", "ayse@example.com", "parola1", "parola2"});
    page->state().checkPhoneExists(); // as when the fields lose the focus
    page->state().checkEmailExists();
    // Both availability checks must have answered before the picture is taken, so the form shows
    // their results rather than a pending state.
    QTRY_VERIFY(page->state().emailCheck.answered.value() && page->state().phoneCheck.answered.value());
    QTest::qWait(400);
    save(QStringLiteral("signin_registration_form"));

    // Retyping the confirmation as parola1, the same value as the fourth one passed to
    // fillRegistration, lets Enter send the code; against the real service, codeSent may take up
    // to ten seconds.
    child<LoginTextField>(page, "confirmationField")->edit()->clear();
    SignInFixture::type(child<LoginTextField>(page, "confirmationField"), QStringLiteral("parola1"));
    SignInFixture::pressEnter(child<LoginTextField>(page, "confirmationField"));
    QTRY_VERIFY_WITH_TIMEOUT(page->state().codeSent.value(), 10000);
    auto *pin = page->findChild<QWidget *>(QStringLiteral("pinField"));
    // Two digits give a partly typed code for the picture; both are erased again before the real
    // code is typed.
    QTest::keyClicks(pin, QStringLiteral("12"));
    QTest::qWait(400);
    save(QStringLiteral("signin_registration_code"));

    QTest::keyClick(pin, Qt::Key_Backspace);
    QTest::keyClick(pin, Qt::Key_Backspace);
    // codeSentTo looks up by the full number, +905321234567, which is built from the typed
    // 5321234567.
    QTest::keyClicks(pin, m_fixture->codeSentTo(QStringLiteral("+905321234567"), 4));
    // Completing the code brings up a WelcomeScreen child under the page.
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<WelcomeScreen *>(), 5000);
    QTest::qWait(700);
    save(QStringLiteral("signin_welcome_after_registration"));
}

void TestSignInScreens::resetPage()
{
    // The resend type and its target are set before the root opens, so they are already in place
    // when the reset page is shown.
    resendPasswordType().set(QStringLiteral("email"));
    resendPasswordTypeString().set(QStringLiteral("ayse@example.com"));
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    // The reset page is reached directly through the state's navigation, not through the welcome
    // card.
    m_fixture->loginHome()->state()._navigateTo(LoginHomeState::passwordReset);
    QWidget *page = m_fixture->loginHome()->subPage();
    SignInFixture::type(child<LoginTextField>(page, "codeField"), QStringLiteral("12345"));
    SignInFixture::type(child<LoginTextField>(page, "newPasswordField"), QStringLiteral("yeni-parola"));
    // Submitting lets the page show its answer to the typed code before the picture is taken.
    SignInFixture::click(child<QAbstractButton>(page, "submitButton"));
    QTest::qWait(400);
    save(QStringLiteral("signin_reset_password"));
}

void TestSignInScreens::signInAndForgottenPasswordPages_data()
{
    // Each row names the welcome-card button to open (a QByteArray, for constData) and the
    // picture's file name.
    QTest::addColumn<QByteArray>("button");
    QTest::addColumn<QString>("picture");
    QTest::newRow("manager") << QByteArray("managerSignInButton") << "signin_manager_form";
    QTest::newRow("sub-user") << QByteArray("subUserSignInButton") << "signin_sub_user_form";
    QTest::newRow("forgotten password") << QByteArray("forgotPasswordButton") << "signin_forgotten_password";
}

void TestSignInScreens::signInAndForgottenPasswordPages()
{
    QFETCH(QByteArray, button);
    QFETCH(QString, picture);
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    QWidget *page = m_fixture->openFromWelcomeCard(button.constData());
    QVERIFY(page);
    // An unanswered submit shows the messages of the empty fields.
    if (auto *submit = page->findChild<QAbstractButton *>(QStringLiteral("submitButton")))
        SignInFixture::click(submit);
    QTest::qWait(400);
    save(picture);
}

void TestSignInScreens::endedSessionToast()
{
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    // As when the service closes the push channel of an ended session.
    Q_EMIT socketChannel().sessionEnded();
    // The toast list stops being empty once the toast has been shown.
    QTRY_VERIFY(!m_fixture->toastMessages().isEmpty());
    QTest::qWait(3200);
    // The toast is a window of its own: the screen shows it over the sign-in screens.
    const QRect area = m_fixture->root()->geometry();
    const QString name = QStringLiteral("signin_ended_session_toast.png");
    // A null image from screenArea fails the test.
    QVERIFY(!screenArea(area, name).isNull());
}

void TestSignInScreens::countryPicker_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("picture");
    // The row names say what each search leads to: a list for al, nothing found for zzz.
    QTest::newRow("list") << "al"
                          << "signin_country_picker";
    QTest::newRow("nothing found") << "zzz"
                                   << "signin_country_picker_empty";
}

void TestSignInScreens::countryPicker()
{
    QFETCH(QString, search);
    QFETCH(QString, picture);
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    QWidget *page = m_fixture->openFromWelcomeCard("registerButton");
    SignInFixture::click(child<QAbstractButton>(page, "countryButton"));
    auto *picker = m_fixture->root()->findChild<CountryPicker *>();
    QVERIFY(picker);
    // The picker is found anywhere under the root after the click, and it must be exposed before
    // its search field is typed into.
    QVERIFY(QTest::qWaitForWindowExposed(picker));
    QTest::keyClicks(picker->searchField(), search);
    QTest::qWait(300);
    // The dialog is a window of its own: what the X server shows of both.
    const QRect area = m_fixture->root()->frameGeometry();
    const QString name = picture + QStringLiteral(".png");
    QVERIFY(!screenArea(area, name).isNull());
    // Rejecting closes the dialog, so it does not stay open into cleanup.
    picker->reject();
}

CORVANA_QTEST_MAIN(test_signin_screens, TestSignInScreens)
#include "test_signin_screens.moc"
