/*
 * Drives the sign-in screens by keyboard and checks where focus lands. After a refused password,
 * Return on the alert's confirm button closes it and typing goes on in the password field. A
 * faulty form focuses the field with the error. Escape runs a sub-page's close action, except on
 * the registration code step before a resend is allowed. The availability request goes out only
 * once a phone number or e-mail is complete. Each case opens the root through m_fixture, waits for
 * the login home and reaches a form from the welcome card or with the state's _navigateTo. It
 * finds fields by object name and uses QTRY macros to wait for focus and dialogs that change
 * asynchronously.
 */
#include "test_signin.h"

#include "app/login/availability_mark.h"
#include "app/login/login_home.h"
#include "app/login/login_home_state.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/login_text_field.h"
#include "app/login/password_reset_target.h"
#include "app/login/register.h"
#include "app/login/register_state.h"
#include "request_recorder.h"
#include "shell/controls/animated_alert_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QTest>

namespace {

// Gives null when nothing has focus or the focused widget is no QLineEdit, so
// QTRY_VERIFY(focusedEdit()) waits until a line edit holds the focus.
QLineEdit *focusedEdit()
{
    return qobject_cast<QLineEdit *>(QApplication::focusWidget());
}

} // namespace

void TestSignIn::wrongPasswordKeepsTheKeyboard_data()
{
    QTest::addColumn<bool>("pressEnter"); // else the button is clicked
    QTest::newRow("Enter in the password field") << true;
    QTest::newRow("button clicked") << false;
}

void TestSignIn::wrongPasswordKeepsTheKeyboard()
{
    QFETCH(bool, pressEnter);
    // The company's password is parola-1, so typing yanlis-1 below is a wrong password for an
    // existing manager.
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("klavye@example.com"), QStringLiteral("+905321112299"), QStringLiteral("parola-1"));
    Corvana *root = m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    QWidget *form = m_fixture->openFromWelcomeCard("managerSignInButton");
    auto *password = child<LoginTextField>(form, "passwordField");
    SignInFixture::type(child<LoginTextField>(form, "emailField"), manager.email);
    SignInFixture::type(password, QStringLiteral("yanlis-1"));
    if (pressEnter)
        SignInFixture::pressEnter(password);
    else
        SignInFixture::click(child<QAbstractButton>(form, "submitButton"));

    // The refusal comes back from the service, so the alert gets up to 8 s to appear.
    QTRY_VERIFY_WITH_TIMEOUT(root->findChild<AnimatedAlertDialog *>(), 8000);
    auto *alert = root->findChild<AnimatedAlertDialog *>();
    QTRY_VERIFY(alert->confirmButton()->hasFocus());
    // Return goes to whatever widget holds focus, so the alert closes only if its confirm button
    // really took the key.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QTRY_VERIFY(!root->findChild<AnimatedAlertDialog *>());
    QTRY_VERIFY(password->edit()->hasFocus());
    // The key is appended to the kept text: "yanlis-1" plus "x" gives "yanlis-1x", which proves
    // the old text survived and the cursor is in the field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_X);
    QCOMPARE(password->text(), QStringLiteral("yanlis-1x"));
}

void TestSignIn::faultyFormFocusesFirstMessage_data()
{
    QTest::addColumn<int>("page");
    QTest::addColumn<QStringList>("typed"); // the fields' texts, in their order
    QTest::addColumn<QByteArray>("focused");
    QTest::newRow("registration, empty")
        << int(LoginHomeState::registration) << QStringList() << QByteArray("fullNameField");
    QTest::newRow("registration, bad e-mail")
        << int(LoginHomeState::registration) << QStringList{"Ayşe Yılmaz", "5321234567", "ayse@", "parola1"}
        << QByteArray("emailField");
    QTest::newRow("sub-user, empty") << int(LoginHomeState::subUserSignIn) << QStringList()
                                     << QByteArray("domainField");
    QTest::newRow("sub-user, no password")
        << int(LoginHomeState::subUserSignIn) << QStringList{"firma", "ad@alan.com"}
        << QByteArray("passwordField");
    QTest::newRow("reset, short password")
        << int(LoginHomeState::passwordReset) << QStringList{"123456", "12345"}
        << QByteArray("newPasswordField");
    QTest::newRow("manager, empty password")
        << int(LoginHomeState::managerSignIn) << QStringList{"ad@alan.com"} << QByteArray("passwordField");
}

void TestSignIn::faultyFormFocusesFirstMessage()
{
    QFETCH(int, page);
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, focused);
    // Set before the root opens, so the passwordReset row reaches its page with an e-mail type and
    // address already in place.
    resendPasswordType().set(QStringLiteral("email"));
    resendPasswordTypeString().set(QStringLiteral("ayse@example.com"));
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    m_fixture->loginHome()->state()._navigateTo(page);
    QWidget *form = m_fixture->loginHome()->subPage();
    // typed[i] goes to fields[i] in the order findChildren returns them, and the data rows rely on
    // that order; an empty list types nothing at all.
    const QList<LoginTextField *> fields = form->findChildren<LoginTextField *>();
    for (int i = 0; i < typed.size(); ++i)
        SignInFixture::type(fields[i], typed[i]);
    SignInFixture::click(child<QAbstractButton>(form, "submitButton"));

    auto *expected = child<LoginTextField>(form, focused.constData());
    // The error text is checked straight after the click, while the focus move is waited for with
    // QTRY.
    QVERIFY(!expected->errorText().isEmpty());
    QTRY_VERIFY(expected->edit()->hasFocus());
    // Typing goes on in that field.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z);
    // endsWith allows for text already typed: an empty field becomes "z", a filled one keeps its
    // text with "z" at the end.
    QVERIFY(expected->text().endsWith(QLatin1Char('z')));
}

void TestSignIn::escapeRunsTheCloseAction_data()
{
    QTest::addColumn<int>("page");
    QTest::newRow("forgotten password") << int(LoginHomeState::forgottenPassword);
    QTest::newRow("sub-user sign-in") << int(LoginHomeState::subUserSignIn);
    QTest::newRow("reset") << int(LoginHomeState::passwordReset);
    QTest::newRow("registration form") << int(LoginHomeState::registration);
}

void TestSignIn::escapeRunsTheCloseAction()
{
    QFETCH(int, page);
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    LoginHomeState &home = m_fixture->loginHome()->state();
    home._navigateTo(page);
    QTRY_VERIFY(focusedEdit());
    // Escape must reach an edit inside the sub-page, so the test checks that the focused edit
    // belongs to it.
    QVERIFY(m_fixture->loginHome()->subPage()->isAncestorOf(focusedEdit()));
    QTest::keyClick(focusedEdit(), Qt::Key_Escape);
    // The page state changes at once, but the sub-page widget goes away later, so the next line
    // waits for it with QTRY.
    QCOMPARE(home.currentPage().value(), int(LoginHomeState::welcome));
    QTRY_VERIFY(!m_fixture->loginHome()->subPage());
    // On the welcome card Escape changes nothing.
    QTest::keyClick(m_fixture->root(), Qt::Key_Escape);
    QCOMPARE(home.currentPage().value(), int(LoginHomeState::welcome));
}

void TestSignIn::escapeOnCodeStepWaitsForTheCountdown()
{
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *page = qobject_cast<Register *>(m_fixture->openFromWelcomeCard("registerButton"));
    QVERIFY(page);
    SignInFixture::fillRegistration(page,
                                    {"Ayşe Yılmaz", "5321234568", "kod@example.com", "parola1", "parola1"});
    QTRY_VERIFY_WITH_TIMEOUT(page->state().codeSent.value(), 10000);
    auto *pin = page->findChild<QWidget *>(QStringLiteral("pinField"));
    QTRY_VERIFY(pin->hasFocus());

    // The close action is not yet shown, so Escape here must leave codeSent true and the same
    // sub-page in place.
    QTest::keyClick(pin, Qt::Key_Escape);
    QVERIFY(page->state().codeSent.value());
    QCOMPARE(m_fixture->loginHome()->subPage(), page);

    // Once a new code may be asked for, the close action shows and Escape runs it: back to the form.
    page->state().resendReady.set(true);
    QVERIFY(page->card()->isCloseVisible());
    QTest::keyClick(pin, Qt::Key_Escape);
    QVERIFY(!page->state().codeSent.value());
    // The form comes back with what was typed before the code step.
    QCOMPARE(child<LoginTextField>(page, "emailField")->text(), QStringLiteral("kod@example.com"));
}

void TestSignIn::availabilityAskedOnlyWhenWellFormed_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("partial");
    QTest::addColumn<QString>("rest");
    QTest::newRow("phone") << QByteArray("phoneField") << "532"
                           << "1234567";
    QTest::newRow("e-mail") << QByteArray("emailField") << "ayse@example"
                            << ".com";
}

void TestSignIn::availabilityAskedOnlyWhenWellFormed()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, partial);
    QFETCH(QString, rest);
    m_fixture->useProxy();
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *page = qobject_cast<Register *>(m_fixture->openFromWelcomeCard("registerButton"));
    QVERIFY(page);
    m_fixture->recorder().clear(); // the start's version check
    auto *checked = child<LoginTextField>(page, field.constData());
    auto *other = child<LoginTextField>(page, "fullNameField");
    // Moving focus to the full-name field leaves the checked field, which is when a check would be
    // asked.
    const auto leave = [other] {
        other->setFocus();
        QTRY_VERIFY(other->edit()->hasFocus());
    };
    const auto asked = [this] {
        return m_fixture->recorder().actions().count(QStringLiteral("domain.is_user_taken?"));
    };

    SignInFixture::type(checked, partial);
    leave();
    // After 300 ms a partial value such as "532" or "ayse@example" must have sent no request,
    // shown no toast and set no mark.
    QTest::qWait(300);
    QCOMPARE(asked(), 0);
    QVERIFY(m_fixture->toastMessages().isEmpty());
    QCOMPARE(child<AvailabilityMark>(page, field == "phoneField" ? "phoneMark" : "emailMark")->mark(),
             AvailabilityMark::Mark::none);

    // rest completes the value, for example to a ten-digit phone number or a full address, so
    // leaving now must send exactly one request.
    SignInFixture::type(checked, rest);
    leave();
    QTRY_COMPARE(asked(), 1);
    QTRY_VERIFY(field == "phoneField" ? page->state().phoneCheck.answered.value()
                                      : page->state().emailCheck.answered.value());
    QVERIFY(m_fixture->toastMessages().isEmpty());
}
