#include "test_signin.h"

#include "app/corvana.h"
#include "app/login/forgot_password.h"
#include "app/login/login_home.h"
#include "app/login/login_text_field.h"
#include "app/login/reset_password.h"
#include "app/login/user_login.h"
#include "app/login_functions.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/toast_layer.h"
#include "registered_company.h"
#include "test_client.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QAbstractButton>
#include <QFuture>
#include <QLineEdit>
#include <QTest>

#include <optional>

namespace {

// The stored credentials, as the next sign-in reads them.
QJsonObject credentialsStored(QObject *context)
{
    std::optional<QJsonObject> stored;
    LocalDB::instance().getJson(context, [&stored](const QJsonObject &credentials) { stored = credentials; });
    QTest::qWaitFor([&stored] { return stored.has_value(); });
    return stored.value_or(QJsonObject());
}

// Signs the manager in as the program starts with stored credentials, and back out without a word
// to the service: the proof of that sign-in stays stored. Empty when the sign-in did not end home.
QString signInForProof(SignInFixture &fixture, const SignInFixture::Manager &manager)
{
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    fixture.openRoot();
    if (!QTest::qWaitFor([&fixture] { return fixture.onHomeFrame(); }, 15000))
        return {};
    const QString proof = credentialsStored(fixture.root()).value("device").toString();
    fixture.closeRoot();
    stopSocket();
    setSessionToken(QString());
    return proof;
}

} // namespace

void TestSignIn::refusedSignInKeepsTheProof_data()
{
    QTest::addColumn<bool>("mistyped");
    QTest::addColumn<int>("failuresBefore"); // failed sign-ins of the account from here just before
    QTest::addColumn<QString>("toast");      // the refusal's toast; empty: the wrong-credentials alert

    QTest::newRow("mistyped password") << true << 0 << QString();
    QTest::newRow("held back after failed sign-ins")
        << false << 10 << QStringLiteral("Çok fazla deneme yapıldı: bir dakika sonra tekrar deneyin");
}

// The owner's program holds the service's proof of an earlier sign-in. A sign-in in the form that
// the service refuses (a mistyped password, or held back for the failures before it) keeps that
// proof, forgets the password, and says why in the user's language.
void TestSignIn::refusedSignInKeepsTheProof()
{
    QFETCH(bool, mistyped);
    QFETCH(int, failuresBefore);
    QFETCH(QString, toast);

    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("kanitli@example.com"), QStringLiteral("+905321112266"), QStringLiteral("parola-1"));
    const QString proof = signInForProof(*m_fixture, manager);
    QVERIFY(!proof.isEmpty());

    // The wait that the failures earn runs on the service's clock, stopped here: it still holds when
    // the form's sign-in comes, however slowly the machine runs.
    Clock::setNow(QDateTime::currentDateTime());
    QObject context;
    for (int failure = 0; failure < failuresBefore; ++failure) {
        const QFuture<void> refused = server().domainLogin.run(
            &context, [] {}, [](const QJsonObject &) {}, {{"user", manager.email}, {"password", "tahmin"}});
        QTRY_VERIFY_WITH_TIMEOUT(refused.isFinished(), 15000);
    }
    QCOMPARE(credentialsStored(&context).value("device").toString(), proof);

    // The program starts again where the password is not kept (only the proof): its sign-in screens.
    LocalDB::instance().setJson({{"user", manager.email}, {"device", proof}});
    Corvana *root = m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->loginHome(), 15000);
    for (AnimatedAlertDialog *alert : root->findChildren<AnimatedAlertDialog *>())
        alert->close();
    auto *form = qobject_cast<UserLogin *>(m_fixture->openFromWelcomeCard("managerSignInButton"));
    QVERIFY(form);
    // The form offers who signed in last.
    QCOMPARE(child<LoginTextField>(form, "emailField")->edit()->text(), manager.email);
    SignInFixture::type(child<LoginTextField>(form, "passwordField"),
                        mistyped ? QStringLiteral("parola-2") : manager.password);
    SignInFixture::pressEnter(child<LoginTextField>(form, "passwordField"));
    QTRY_VERIFY_WITH_TIMEOUT(!form->state().busy.value() && !LoginFunctions::isSigningIn(), 15000);
    QTRY_VERIFY_WITH_TIMEOUT(!ToastLayer::forHost(root)->toasts().isEmpty() ||
                                 !root->findChildren<AnimatedAlertDialog *>().isEmpty(),
                             10000);

    const QList<ToastCard *> toasts = ToastLayer::forHost(root)->toasts();
    if (toast.isEmpty()) {
        QVERIFY(toasts.isEmpty());
        QCOMPARE(root->findChildren<AnimatedAlertDialog *>().size(), 1);
    } else {
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.first()->message(), toast);
    }
    QVERIFY(sessionToken().isEmpty());
    // The proof stays with its user; the password typed is not kept.
    const QJsonObject kept = credentialsStored(root);
    QCOMPARE(kept.value("device").toString(), proof);
    QCOMPARE(kept.value("user").toString(), manager.email);
    QVERIFY(!kept.contains("password"));
}

// Someone at the owner's address (an office behind one router, say) used up its wrong reset codes
// for the day. The owner's program, which holds the proof of a sign-in to the account (kept after a
// mistyped password), asks and types a reset all the same: it sends the proof, and the service
// counts it apart from those guesses.
void TestSignIn::resetFromHereIsCountedApart()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("sifirla@example.com"), QStringLiteral("+905321112277"), QStringLiteral("parola-1"));
    const QString proof = signInForProof(*m_fixture, manager);
    QVERIFY(!proof.isEmpty());

    RegisteredCompany company;
    company.email = manager.email;
    TestClient stranger(m_fixture->service().url());
    QCOMPARE(stranger.run(QStringLiteral("domain.forgot_password"), company.resetRequest()).body, "true");
    const QJsonObject guess{{"type", "email"}, {"email", manager.email}, {"code", "000000"},
                            {"new_password", "tahmin-parola"}};
    QString answer;
    for (int i = 0; i < 8 && answer != u"code_locked"; ++i)
        answer = stranger.run(QStringLiteral("domain.reset_password"), guess).errorCode();
    QCOMPARE(answer, "code_locked");

    // As the program stands after a mistyped password: the proof kept, the password not.
    LocalDB::instance().setJson({{"user", manager.email}, {"device", proof}});
    m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->loginHome(), 15000);
    auto *forgot = qobject_cast<ForgotPassword *>(m_fixture->openFromWelcomeCard("forgotPasswordButton"));
    QVERIFY(forgot);
    SignInFixture::type(child<LoginTextField>(forgot, "emailField"), manager.email);
    SignInFixture::click(child<QAbstractButton>(forgot, "sendEmailButton"));
    LoginHome *home = m_fixture->loginHome();
    QTRY_VERIFY_WITH_TIMEOUT(qobject_cast<ResetPassword *>(home->subPage()), 8000);
    auto *reset = qobject_cast<ResetPassword *>(home->subPage());
    SignInFixture::type(child<LoginTextField>(reset, "codeField"), m_fixture->codeSentTo(manager.email, 6));
    SignInFixture::type(child<LoginTextField>(reset, "newPasswordField"), QStringLiteral("yeni-parola"));
    SignInFixture::type(child<LoginTextField>(reset, "confirmationField"), QStringLiteral("yeni-parola"));
    SignInFixture::click(child<QAbstractButton>(reset, "submitButton"));
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->toastMessages().contains(QStringLiteral("Şifreniz başarıyla güncellendi")),
                             8000);
    QVERIFY(home->subPage() != reset);
    QVERIFY(TestClient(m_fixture->service().url())
                .run(QStringLiteral("domain.login"), {{"user", manager.email}, {"password", "yeni-parola"}})
                .object()
                .contains(QStringLiteral("token")));
}
