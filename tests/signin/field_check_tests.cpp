/*
 * Checks the sign-in forms' own field checks and what they send: the manager form's password and
 * e-mail checks, the sub-user form's empty fields, the reset form's code, length and confirmation
 * checks, and phone number conversion. Where requests matter, the fixture routes traffic through a
 * proxy whose recorder lists each request. The recorder is cleared after start so only the form's
 * requests remain. A refused check must send nothing, shown by waiting a while and finding no
 * request; a passing one must send trimmed values.
 */
#include "test_signin.h"

#include "app/login/employee_login.h"
#include "app/login/login_home.h"
#include "app/login/login_home_state.h"
#include "app/login/login_text_field.h"
#include "app/login/password_reset_target.h"
#include "app/login/phone_number.h"
#include "app/login/reset_password.h"
#include "app/login/user_login.h"
#include "app/login/user_login_state.h"
#include "request_recorder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QTest>

void TestSignIn::managerFormChecks_data()
{
    QTest::addColumn<QString>("password");
    QTest::addColumn<bool>("pressEnter");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("sentPassword"); // empty: nothing is sent
    QTest::newRow("empty") << "" << false << "Parola boş olamaz"
                           << "";
    QTest::newRow("five characters") << "12345" << false << "Parola en az 6 karakter olmalı"
                                     << "";
    // Enter in the password field runs the same check as the submit button.
    QTest::newRow("five characters, Enter") << "12345" << true << "Parola en az 6 karakter olmalı"
                                            << "";
    QTest::newRow("six characters") << "123456" << false << ""
                                    << "123456";
    // Blanks around the password are dropped before the length check and before sending.
    QTest::newRow("blanks around") << "  parola1  " << true << ""
                                   << "parola1";
}

void TestSignIn::managerFormChecks()
{
    QFETCH(QString, password);
    QFETCH(bool, pressEnter);
    QFETCH(QString, message);
    QFETCH(QString, sentPassword);
    // Set before the root opens so all traffic passes the recorder.
    m_fixture->useProxy();
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    m_fixture->recorder().clear(); // the start's version check
    auto *form = qobject_cast<UserLogin *>(m_fixture->openFromWelcomeCard("managerSignInButton"));
    QVERIFY(form);
    auto *email = child<LoginTextField>(form, "emailField");
    auto *passwordField = child<LoginTextField>(form, "passwordField");
    SignInFixture::type(email, QStringLiteral(" kimse@example.com "));
    SignInFixture::type(passwordField, password);
    if (pressEnter)
        SignInFixture::pressEnter(passwordField);
    else
        SignInFixture::click(child<QAbstractButton>(form, "submitButton"));

    // Error texts are set synchronously by the submit; an empty message means no error.
    QCOMPARE(passwordField->errorText(), message);
    if (sentPassword.isEmpty()) {
        // Gives a wrongly sent request 300 ms to show up before checking that none did.
        QTest::qWait(300);
        QVERIFY(!m_fixture->recorder().actions().contains(QStringLiteral("domain.login")));
        return;
    }
    QTRY_VERIFY(m_fixture->recorder().actions().contains(QStringLiteral("domain.login")));
    // The login request is the last one recorded.
    const RecordedRequest &sent = m_fixture->recorder().requests().last();
    // Both the e-mail and the password go out trimmed.
    QCOMPARE(sent.data, (QJsonObject{{"user", "kimse@example.com"}, {"password", sentPassword}}));
    // Unknown credentials: the form is usable again once the answer is in.
    QTRY_VERIFY(!form->state().busy.value());
}

void TestSignIn::managerEmailEnter_data()
{
    QTest::addColumn<QString>("email");
    QTest::addColumn<QString>("message"); // empty: the focus moves on to the password
    // Blanks only count as an empty e-mail, so the e-mail is trimmed before it is checked.
    QTest::newRow("empty") << "   "
                           << "E-posta boş olamaz";
    QTest::newRow("no dot after the at sign") << "ad@alanadi"
                                              << "Geçerli bir e-posta girin";
    QTest::newRow("nothing before the at sign") << "@alan.com"
                                                << "Geçerli bir e-posta girin";
    QTest::newRow("valid") << " ad@alan.com.tr "
                           << "";
}

void TestSignIn::managerEmailEnter()
{
    QFETCH(QString, email);
    QFETCH(QString, message);
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *form = qobject_cast<UserLogin *>(m_fixture->openFromWelcomeCard("managerSignInButton"));
    QVERIFY(form);
    auto *emailField = child<LoginTextField>(form, "emailField");
    // The form focuses the e-mail field on opening.
    QTRY_VERIFY(emailField->edit()->hasFocus());
    SignInFixture::type(emailField, email);
    SignInFixture::pressEnter(emailField);
    if (message.isEmpty()) {
        // A valid e-mail moves the focus on and raises no toast.
        QVERIFY(child<LoginTextField>(form, "passwordField")->edit()->hasFocus());
        QVERIFY(m_fixture->toastMessages().isEmpty());
    } else {
        QVERIFY(emailField->edit()->hasFocus());
        // An invalid e-mail keeps the focus and raises exactly one toast with the message.
        QCOMPARE(m_fixture->toastMessages(), QStringList{message});
    }
}

void TestSignIn::subUserFormChecksEveryField()
{
    m_fixture->useProxy();
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    m_fixture->recorder().clear(); // the start's version check
    auto *form = qobject_cast<EmployeeLogin *>(m_fixture->openFromWelcomeCard("subUserSignInButton"));
    QVERIFY(form);
    // Submitting the empty form marks all three fields at once, not just the first.
    SignInFixture::click(child<QAbstractButton>(form, "submitButton"));
    QCOMPARE(child<LoginTextField>(form, "domainField")->errorText(), "Firma ID boş olamaz");
    QCOMPARE(child<LoginTextField>(form, "emailField")->errorText(), "E-posta boş olamaz");
    QCOMPARE(child<LoginTextField>(form, "passwordField")->errorText(), "Parola boş olamaz");

    SignInFixture::type(child<LoginTextField>(form, "emailField"), QStringLiteral("ad@alanadi"));
    SignInFixture::pressEnter(child<LoginTextField>(form, "emailField"));
    // Enter on a malformed e-mail puts the format error on the field.
    QCOMPARE(child<LoginTextField>(form, "emailField")->errorText(), "Geçerli bir e-posta girin");
    QTest::qWait(300);
    // Neither the empty submit nor the malformed Enter sends any request.
    QVERIFY(m_fixture->recorder().requests().isEmpty());
}

void TestSignIn::resetFormChecks_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("confirmation");
    QTest::addColumn<QStringList>("messages"); // code, new password, confirmation
    QTest::addColumn<QJsonObject>("sent");     // empty: nothing is sent
    // Each failing row trips exactly one field and leaves the other two without errors.
    QTest::newRow("five-digit code") << "12345"
                                     << ""
                                     << "" << QStringList{"6 basamaklı sıfırlama kodu girin", "", ""}
                                     << QJsonObject();
    QTest::newRow("short password") << "123456"
                                    << "12345"
                                    << "12345" << QStringList{"", "En az 6 karakter girin", ""}
                                    << QJsonObject();
    QTest::newRow("confirmation differs")
        << "123456"
        << "parola1"
        << "parola2" << QStringList{"", "", "Parolalar uyuşmuyor"} << QJsonObject();
    // The confirmation is compared before trimming, so a blank only in the password is a mismatch.
    QTest::newRow("trailing blank only in the password")
        << "123456"
        << "parola1 "
        << "parola1" << QStringList{"", "", "Parolalar uyuşmuyor"} << QJsonObject();
    // With the same trailing blank in both entries the check passes and the password goes out
    // trimmed.
    QTest::newRow("trailing blank in both") << "123456"
                                            << "parola1 "
                                            << "parola1 " << QStringList{"", "", ""}
                                            << QJsonObject{{"type", "email"},
                                                           {"code", "123456"},
                                                           {"email", "ayse@example.com"},
                                                           {"new_password", "parola1"}};
}

void TestSignIn::resetFormChecks()
{
    QFETCH(QString, code);
    QFETCH(QString, password);
    QFETCH(QString, confirmation);
    QFETCH(QStringList, messages);
    QFETCH(QJsonObject, sent);
    m_fixture->useProxy();
    // The reset page sends the channel and address held in these globals, set here directly
    // instead of through a forgot-password request.
    resendPasswordType().set(QStringLiteral("email"));
    resendPasswordTypeString().set(QStringLiteral("ayse@example.com"));
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    m_fixture->recorder().clear(); // the start's version check
    // Jumps straight to the reset page without any forgot-password step.
    m_fixture->loginHome()->state()._navigateTo(LoginHomeState::passwordReset);
    auto *page = qobject_cast<ResetPassword *>(m_fixture->loginHome()->subPage());
    QVERIFY(page);
    const QList<LoginTextField *> fields{child<LoginTextField>(page, "codeField"),
                                         child<LoginTextField>(page, "newPasswordField"),
                                         child<LoginTextField>(page, "confirmationField")};
    SignInFixture::type(fields[0], code);
    SignInFixture::type(fields[1], password);
    SignInFixture::type(fields[2], confirmation);
    SignInFixture::click(child<QAbstractButton>(page, "submitButton"));
    // The expected messages are in the same order as the fields.
    for (int i = 0; i < fields.size(); ++i)
        QCOMPARE(fields[i]->errorText(), messages[i]);
    if (sent.isEmpty()) {
        // Waits 1300 ms, then requires that nothing at all was sent.
        QTest::qWait(1300);
        QVERIFY(m_fixture->recorder().requests().isEmpty());
        return;
    }
    // The submit must send exactly one request, the reset.
    QTRY_COMPARE(m_fixture->recorder().actions(), QStringList{"domain.reset_password"});
    QCOMPARE(m_fixture->recorder().requests().first().data, sent);
}

void TestSignIn::internationalPhoneNumber_data()
{
    QTest::addColumn<QString>("iso");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("international");
    QTest::newRow("Turkish mobile") << "TR" << "532 123 45 67" << "+905321234567";
    // The trunk prefix 0 is dropped before the dialling code is added.
    QTest::newRow("with the trunk prefix") << "TR" << "0532 123 45 67" << "+905321234567";
    QTest::newRow("German mobile with prefix") << "DE" << "0151 23456789" << "+4915123456789";
    // A number that cannot be read keeps what was typed, without the blank, after the dialling
    // code: "12 ab" gives "+9012ab".
    QTest::newRow("unreadable, sent as typed") << "TR" << "12 ab" << "+9012ab";
}

void TestSignIn::internationalPhoneNumber()
{
    QFETCH(QString, iso);
    QFETCH(QString, typed);
    QFETCH(QString, international);
    // The conversion needs no window or service, only the ISO code and the typed text.
    QCOMPARE((PhoneNumber{iso, typed}).international(), international);
}
