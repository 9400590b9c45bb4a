/*
 * Drives the sign-in screens end to end against a running service: registering with a phone code,
 * cancelling and confirming sign-out, signing back in, a sub-user signing in with a company ID,
 * and resetting a forgotten password by e-mail or by phone. Each test opens the root window
 * through the fixture, reaches a form from a welcome-card button and types into its named child
 * fields. It then waits on the UI state, the messages and toasts the fixture captured, the global
 * session values and the stored credentials. The helpers above the tests read the preference
 * store, sign in through the manager form and raise the sign-out confirmation.
 */
#include "test_signin.h"

#include "app/login/employee_login.h"
#include "app/login/forgot_password.h"
#include "app/login/login_home.h"
#include "app/login/login_home_state.h"
#include "app/login/login_screen_dialog_content.h"
#include "app/login/login_text_field.h"
#include "app/login/password_reset_target.h"
#include "app/login/pin_code_field.h"
#include "app/login/register.h"
#include "app/login/register_state.h"
#include "app/login/reset_password.h"
#include "app/login/reset_password_state.h"
#include "app/login/user_login.h"
#include "app/login/welcome_screen.h"
#include "app/login_functions.h"
#include "server/push_channel.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/style/theme.h"
#include "test_client.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// Upper bound for every wait that ends on the home frame after a sign-in, whether by the form, the
// welcome screen or stored credentials at start.
constexpr int kSignInMs = 15000;

QJsonObject storedCredentials()
{
    // The callback is tied to this local object, so the answer only counts if it arrives while the
    // wait below spins the event loop.
    QObject context;
    std::optional<QJsonObject> stored;
    LocalDB::instance().getJson(&context,
                                [&stored](const QJsonObject &credentials) { stored = credentials; });
    // After 5000 ms with no answer this only warns and returns an empty object, so the caller's
    // comparison is what fails.
    if (!QTest::qWaitFor([&stored] { return stored.has_value(); }, 5000))
        qWarning("no answer from the preference store");
    return stored.value_or(QJsonObject());
}

// Signs in through the manager form and waits for the home frame.
bool signInAsManager(SignInFixture &fixture, const QString &email, const QString &password)
{
    // qobject_cast gives null when the card opened something other than the manager form, and the
    // helper then reports false.
    auto *form = qobject_cast<UserLogin *>(fixture.openFromWelcomeCard("managerSignInButton"));
    if (!form)
        return false;
    SignInFixture::type(child<LoginTextField>(form, "emailField"), email);
    SignInFixture::type(child<LoginTextField>(form, "passwordField"), password);
    // Enter on the password field submits the form; the result is true only if the home frame
    // shows within kSignInMs.
    SignInFixture::pressEnter(child<LoginTextField>(form, "passwordField"));
    return QTest::qWaitFor([&fixture] { return fixture.onHomeFrame(); }, kSignInMs);
}

// Logging out first raises a confirmation dialog instead of signing out at once; the dialog is
// looked up under the root so the caller can cancel or confirm it.
AnimatedAlertDialog *signOutDialog(Corvana *root)
{
    LoginFunctions().logout();
    return root->findChild<AnimatedAlertDialog *>();
}

} // namespace

void TestSignIn::registerSignOutAndSignInAgain()
{
    // The international form of the local number typed below, as the phone conversion test shows
    // for TR; captured messages and codes are looked up by it.
    const QString phone = QStringLiteral("+905321234567");
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *page = qobject_cast<Register *>(m_fixture->openFromWelcomeCard("registerButton"));
    QVERIFY(page);
    // The e-mail has blanks around it and both password entries end with a blank; the stored
    // credentials checked later expect them trimmed.
    SignInFixture::fillRegistration(
        page, {"Ayşe Yılmaz", "532 123 45 67", " ayse@example.com ", "parola1 ", "parola1 "});

    // Sending the code is asynchronous; codeSent turns true once the service has taken the
    // registration and sent the message.
    QTRY_VERIFY_WITH_TIMEOUT(page->state().codeSent.value(), 10000);
    QVERIFY(!page->card()->isCloseVisible());
    // The label repeats the number as it was typed, not its international form.
    QCOMPARE(child<QLabel>(page, "phoneNumberLine")->text(), "532 123 45 67");
    // Reads the code from the message captured for this number; 4 is the number of digits
    // expected.
    const QString code = m_fixture->codeSentTo(phone, 4);
    QCOMPARE(code.size(), 4);
    QCOMPARE(m_fixture->lastMessageTo(phone),
             QStringLiteral("Corvana kayıt işlemi için doğrulama kodunuz: ") + code);

    auto *pin = child<PinCodeField>(page, "pinField");
    // A code that surely differs: the real one plus one, wrapped and padded to four digits, so
    // 4821 gives 4822 and 9999 gives 0000.
    const QString wrong = QString::number((code.toInt() + 1) % 10000).rightJustified(4, QLatin1Char('0'));
    // The service checks the code: one it did not send shows the mismatch text on the field.
    QTest::keyClicks(pin, wrong);
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(page, "pinError")->isVisible(), 5000);
    QCOMPARE(child<QLabel>(page, "pinError")->text(), "Hatalı kod girdiniz");
    // The mismatch must show only on the field, not also as a toast.
    QVERIFY(!m_fixture->toastMessages().join(u'\n').contains(QStringLiteral("kod hatalı")));
    // Four backspaces empty the four-digit field before the next entry.
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pin, Qt::Key_Backspace);

    // A new code replaces the first one (the resend control runs this once the countdown is over).
    page->state().resendCode();
    // resending turns false when the service has answered, and the toast below confirms a new code
    // went out.
    QTRY_VERIFY_WITH_TIMEOUT(!page->state().resending.value(), 8000);
    QVERIFY(m_fixture->toastMessages().contains(
        QStringLiteral("Doğrulama kodu cep telefonuna yeniden gönderildi.")));
    QTest::keyClicks(pin, code);
    // Typing clears the earlier error at once, so the label is hidden before the service answers;
    // the next line then shows the first code is refused after the resend.
    QVERIFY(!child<QLabel>(page, "pinError")->isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(page, "pinError")->isVisible(), 5000);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(pin, Qt::Key_Backspace);
    // After the resend the newest code captured for the number is the one that counts.
    const QString newCode = m_fixture->codeSentTo(phone, 4);
    QTest::keyClicks(pin, newCode);
    // A correct code completes the registration and the page shows the welcome screen.
    QTRY_VERIFY_WITH_TIMEOUT(page->findChild<WelcomeScreen *>(), 5000);
    // The stored pair holds the trimmed e-mail and the trimmed password.
    QCOMPARE(storedCredentials(), (QJsonObject{{"user", "ayse@example.com"}, {"password", "parola1"}}));

    SignInFixture::click(child<QAbstractButton>(page->findChild<WelcomeScreen *>(), "startButton"));
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), kSignInMs);
    // The push channel connects after the home frame appears, so its state is polled.
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QCOMPARE(currentUserData().value(QStringLiteral("name")).toString(), "Ayşe Yılmaz");
    QCOMPARE(currentUserData().value(QStringLiteral("email")).toString(), "ayse@example.com");
    QVERIFY(!currentDomain().isEmpty());
    QVERIFY(userRoles().contains(QStringLiteral("manager")));
    // Kept to prove that cancelling changes nothing and to match the token seen by the pending
    // save.
    const QString token = sessionToken();
    QVERIFY(!token.isEmpty());

    // Cancelling the sign-out changes nothing.
    AnimatedAlertDialog *dialog = signOutDialog(m_fixture->root());
    QVERIFY(dialog);
    // A snapshot of the stored keys, compared after the cancel to show nothing was written or
    // removed.
    const QStringList keys = LocalDB::instance().store().allKeys();
    SignInFixture::click(dialog->cancelButton());
    QTRY_VERIFY(!m_fixture->root()->findChild<AnimatedAlertDialog *>());
    QVERIFY(m_fixture->onHomeFrame());
    QCOMPARE(sessionToken(), token);
    QCOMPARE(LocalDB::instance().store().allKeys(), keys);
    QCOMPARE(socketChannel().state().value(), PushChannel::State::connected);

    // Confirming it leaves nothing behind; a change still waiting to be saved goes out first.
    QString tokenOfPendingSave;
    // A one-minute debounce will not fire during the test by itself; only the sign-out can run it
    // early, and it records the token that is live when it runs.
    appDebouncer().debounce(QStringLiteral("pendingSave"), std::chrono::minutes(1),
                            [&tokenOfPendingSave] { tokenOfPendingSave = sessionToken(); });
    dialog = signOutDialog(m_fixture->root());
    SignInFixture::click(dialog->confirmButton());
    // Compared with no wait, so the pending save must run within the confirm click, while the old
    // token is still set.
    QCOMPARE(tokenOfPendingSave, token);
    QTRY_VERIFY(m_fixture->loginHome());
    QVERIFY(sessionToken().isEmpty());
    // Sign-out empties the whole store, removes the keyring key and resets the theme to dark.
    QCOMPARE(LocalDB::instance().store().allKeys(), QStringList());
    QVERIFY(!SignInFixture::keyringHoldsKey());
    QVERIFY(Theme::scheme().dark);
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
    // Waits 1.5 s to show the channel stays closed and does not reconnect by itself.
    QTest::qWait(1500);
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);

    // The manager signs in again through the form, and the next start signs in by itself.
    QVERIFY(signInAsManager(*m_fixture, QStringLiteral("ayse@example.com"), QStringLiteral("parola1")));
    // Closing the root, stopping the socket and clearing the token stand for a fresh start; the
    // credentials stored by the form sign-in then sign in without any typing.
    m_fixture->closeRoot();
    stopSocket();
    setSessionToken(QString());
    m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), kSignInMs);
    QVERIFY(!sessionToken().isEmpty());
}

void TestSignIn::subUserSignsInWithCompanyId()
{
    // Creates the account on the service; the returned domain is the company ID the sub-user
    // types, and the token authorises the client below.
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("patron@example.com"), QStringLiteral("+905321112244"), QStringLiteral("parola-1"));
    QVERIFY(!manager.domain.isEmpty());
    TestClient client(m_fixture->service().url(), manager.token);
    const TestClient::Reply created =
        client.run(QStringLiteral("record.new"),
                   {{"collection", "login"},
                    {"record", QJsonObject{{"user", "usta@example.com"},
                                           {"password", "usta-parola"},
                                           {"name", "Usta Mehmet"},
                                           {"roles", QJsonArray{"user", "menu_access_projects"}}}}});
    // On failure the raw reply body is printed.
    QVERIFY2(created.errorCode().isEmpty(), created.body.constData());

    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *form = qobject_cast<EmployeeLogin *>(m_fixture->openFromWelcomeCard("subUserSignInButton"));
    QVERIFY(form);
    // Blanks around the company ID do not stop the sign-in.
    SignInFixture::type(child<LoginTextField>(form, "domainField"),
                        QLatin1Char(' ') + manager.domain + QLatin1Char(' '));
    // Enter is pressed after each field as a user would; Enter on the password field submits.
    SignInFixture::pressEnter(child<LoginTextField>(form, "domainField"));
    SignInFixture::type(child<LoginTextField>(form, "emailField"), QStringLiteral("usta@example.com"));
    SignInFixture::pressEnter(child<LoginTextField>(form, "emailField"));
    SignInFixture::type(child<LoginTextField>(form, "passwordField"), QStringLiteral("usta-parola"));
    SignInFixture::pressEnter(child<LoginTextField>(form, "passwordField"));

    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), kSignInMs);
    QCOMPARE(currentUserData().value(QStringLiteral("name")).toString(), "Usta Mehmet");
    // The sub-user gets only the roles given at creation, not manager.
    QVERIFY(!userRoles().contains(QStringLiteral("manager")));
    QVERIFY(userRoles().contains(QStringLiteral("menu_access_projects")));
    // Beside them, the service's proof of this sign-in, for the next.
    QJsonObject stored = storedCredentials();
    // take removes the device value, which varies between runs, so the rest can be compared
    // exactly; the stored domain is the trimmed one.
    QVERIFY(!stored.take(QStringLiteral("device")).toString().isEmpty());
    QCOMPARE(
        stored,
        (QJsonObject{{"domain", manager.domain}, {"user", "usta@example.com"}, {"password", "usta-parola"}}));
}

void TestSignIn::forgottenPassword_data()
{
    QTest::addColumn<QString>("channel");
    // For phone this is the international form of the local number typed in the test.
    QTest::addColumn<QString>("address"); // as it reaches the service
    QTest::addColumn<QString>("toast");
    // The expected toasts spell the vowel with a combining diaeresis, so the comparison needs that
    // decomposed spelling exactly.
    QTest::newRow("e-mail") << "email"
                            << "unutkan@example.com"
                            << QStringLiteral("Şifreniz eposta adresinize go\u0308nderildi");
    QTest::newRow("phone") << "phone"
                           << "+905321112255"
                           << QStringLiteral("Şifreniz telefon numaranıza go\u0308nderildi");
}

void TestSignIn::forgottenPassword()
{
    QFETCH(QString, channel);
    QFETCH(QString, address);
    QFETCH(QString, toast);
    const QString email = QStringLiteral("unutkan@example.com");
    // The account gets both this e-mail and the phone number used by the phone row, so either
    // channel reaches it.
    m_fixture->registerCompany(email, QStringLiteral("+905321112255"), QStringLiteral("eski-parola"));
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *forgot = qobject_cast<ForgotPassword *>(m_fixture->openFromWelcomeCard("forgotPasswordButton"));
    QVERIFY(forgot);
    if (channel == u"email") {
        // The leading blank is typed; the address column shows the trimmed e-mail as the service
        // receives it.
        SignInFixture::type(child<LoginTextField>(forgot, "emailField"), QLatin1Char(' ') + email);
        SignInFixture::click(child<QAbstractButton>(forgot, "sendEmailButton"));
    } else {
        // The phone field is only filled after switching to the phone channel.
        SignInFixture::click(child<QAbstractButton>(forgot, "phoneChannel"));
        SignInFixture::type(child<LoginTextField>(forgot, "phoneField"), QStringLiteral("532 111 22 55"));
        SignInFixture::pressEnter(child<LoginTextField>(forgot, "phoneField"));
    }

    LoginHome *home = m_fixture->loginHome();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ResetPassword *>(home->subPage()), 8000);
    // Reaching the reset page leaves passwordReset as the only entry in the page history.
    QCOMPARE(home->state().history(), QList<int>{LoginHomeState::passwordReset});
    // The forgot-password request stores its channel and address in these globals for the reset
    // page to send.
    QCOMPARE(resendPasswordType().value(), channel);
    QCOMPARE(resendPasswordTypeString().value(), address);
    QVERIFY(m_fixture->toastMessages().contains(toast));
    // Reset codes have six digits, unlike the four of registration.
    const QString code = m_fixture->codeSentTo(address, 6);
    QCOMPARE(code.size(), 6);

    // A wrong code is refused and changes nothing.
    auto *reset = qobject_cast<ResetPassword *>(home->subPage());
    auto *codeField = child<LoginTextField>(reset, "codeField");
    // A wrong code that surely differs: 111111 only when the real code is 000000.
    SignInFixture::type(codeField, code == u"000000" ? QStringLiteral("111111") : QStringLiteral("000000"));
    SignInFixture::type(child<LoginTextField>(reset, "newPasswordField"), QStringLiteral("yeni-parola"));
    SignInFixture::type(child<LoginTextField>(reset, "confirmationField"), QStringLiteral("yeni-parola"));
    // The refusal is detected by a new toast appearing, not by its text.
    const int toasts = m_fixture->toastMessages().size();
    SignInFixture::click(child<QAbstractButton>(reset, "submitButton"));
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->toastMessages().size() > toasts, 5000);
    QTRY_VERIFY(!reset->state().busy.value());
    QCOMPARE(home->subPage(), reset);
    TestClient client(m_fixture->service().url());
    // The old password still gets a token, so the refused reset changed nothing on the service.
    QVERIFY(client.run(QStringLiteral("domain.login"), {{"user", email}, {"password", "eski-parola"}})
                .object()
                .contains(QStringLiteral("token")));

    // Clears the wrong code before the real one is typed.
    codeField->edit()->clear();
    SignInFixture::type(codeField, code);
    // Enter in the confirmation field submits, as the button does.
    SignInFixture::pressEnter(child<LoginTextField>(reset, "confirmationField"));
    // Success closes the reset page and returns to the welcome page.
    QTRY_VERIFY_WITH_TIMEOUT(!home->subPage(), 5000);
    QCOMPARE(home->state().currentPage().value(), int(LoginHomeState::welcome));
    QVERIFY(m_fixture->toastMessages().contains(QStringLiteral("Şifreniz başarıyla güncellendi")));

    QVERIFY(signInAsManager(*m_fixture, email, QStringLiteral("yeni-parola")));
}
