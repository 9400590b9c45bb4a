#include "test_signin.h"

#include "app/login/login_text_field.h"
#include "app/login/user_login.h"
#include "app/login/user_login_state.h"
#include "app/login_functions.h"
#include "delaying_proxy.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/toast_layer.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QTcpServer>
#include <QTest>

void TestSignIn::automaticSignInBound_data()
{
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("answer after 6 s") << 6000 << false;
    QTest::newRow("answer after 4.9 s") << 4900 << true;
}

void TestSignIn::automaticSignInBound()
{
    QFETCH(int, answerMs);
    QFETCH(bool, signedIn);
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("sabirli@example.com"), QStringLiteral("+905321112266"), QStringLiteral("parola-1"));
    m_fixture->useProxy();
    m_fixture->proxy().holdAction(QStringLiteral("domain.login"));
    // Timed from the version check, which the splash finishes before its 5-second bound starts:
    // the answer then comes at most answerMs after the bound started, whatever the machine's load.
    QElapsedTimer sinceRequest;
    QObject::connect(&m_fixture->proxy(), &DelayingProxy::requestReceived,
                     [&sinceRequest](const RecordedRequest &r) {
                         if (r.action == u"kv.public")
                             sinceRequest.start();
                     });
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});

    m_fixture->openRoot();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->proxy().heldCount(), 1, 5000);
    QTest::qWait(int(answerMs - sinceRequest.elapsed()));
    m_fixture->proxy().releaseAll();

    if (signedIn) {
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
        QVERIFY(!sessionToken().isEmpty());
        return;
    }
    QVERIFY(m_fixture->loginHome());
    QTest::qWait(1500);
    QVERIFY(m_fixture->loginHome());
    QVERIFY(sessionToken().isEmpty());
    QVERIFY(!LoginFunctions::isSigningIn());
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
}

void TestSignIn::wrongStoredCredentialsEndUnderTheAlert()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("degisti@example.com"), QStringLiteral("+905321112288"), QStringLiteral("parola-1"));
    LocalDB::instance().setJson({{"user", manager.email}, {"password", "eski-parola"}});
    Corvana *root = m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->loginHome(), 8000);
    auto *alert = root->findChild<AnimatedAlertDialog *>();
    QVERIFY(alert);
    QCOMPARE(alert->confirmButton()->text(), "Tamam");
    // The alert lies over the sign-in screens, not under them.
    QTest::qWait(400);
    QWidget *top = root->childAt(root->rect().center());
    QVERIFY(top == alert || alert->isAncestorOf(top));
    QVERIFY(sessionToken().isEmpty());
    QVERIFY(!LocalDB::instance().store().contains(LocalDB::credentialsKey));
}

void TestSignIn::failedListLoadLeavesNoSession()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("yarim@example.com"), QStringLiteral("+905321112277"), QStringLiteral("parola-1"));
    m_fixture->useProxy();
    m_fixture->proxy().holdAction(QStringLiteral("collection.list"));
    Server::setPhaseTimeout(std::chrono::milliseconds(1500));
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *form = qobject_cast<UserLogin *>(m_fixture->openFromWelcomeCard("managerSignInButton"));
    QVERIFY(form);
    SignInFixture::type(child<LoginTextField>(form, "emailField"), manager.email);
    SignInFixture::type(child<LoginTextField>(form, "passwordField"), manager.password);
    SignInFixture::pressEnter(child<LoginTextField>(form, "passwordField"));

    // While the lists load, the form stays busy and no second sign-in can start.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->proxy().heldCount() > 0, 5000);
    QVERIFY(!sessionToken().isEmpty());
    QVERIFY(form->state().busy.value());
    bool secondCalledBack = false;
    QObject context;
    QVERIFY(!LoginFunctions().login(
        &context, [&] { secondCalledBack = true; }, [&] { secondCalledBack = true; }));

    QTRY_VERIFY_WITH_TIMEOUT(!LoginFunctions::isSigningIn(), 10000);
    QVERIFY(sessionToken().isEmpty());
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
    QVERIFY(!form->state().busy.value());
    QVERIFY(m_fixture->loginHome());
    QVERIFY(!secondCalledBack);
    m_fixture->proxy().releaseAll();
    QTest::qWait(300);
    QVERIFY(!m_fixture->onHomeFrame());
}

void TestSignIn::abandonedSignInIgnoresItsLateAnswer()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("birakti@example.com"), QStringLiteral("+905321112299"), QStringLiteral("parola-1"));
    m_fixture->useProxy();
    m_fixture->proxy().holdAction(QStringLiteral("domain.login"));
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    auto caller = std::make_unique<QObject>();
    QVERIFY(LoginFunctions().login(caller.get(), {}, {}, {}));
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->proxy().heldCount(), 1, 5000);

    // The screen that asked goes while the answer is on its way, and the answer comes in before the
    // abandoned run has been released (events are handled here without deferred deletions).
    caller.reset();
    QVERIFY(!LoginFunctions::isSigningIn());
    m_fixture->proxy().releaseAll();
    const QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);

    QVERIFY(sessionToken().isEmpty());
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
}

void TestSignIn::unreachableServiceShowsOneToast()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("kapali@example.com"), QStringLiteral("+905321112277"), QStringLiteral("parola-1"));
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    // The service stopped: nothing listens on its port any more.
    QTcpServer closed;
    QVERIFY(closed.listen(QHostAddress::LocalHost));
    const QUrl stopped(QStringLiteral("http://127.0.0.1:%1").arg(closed.serverPort()));
    closed.close();
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(stopped, &error));

    m_fixture->openRoot();
    // The version check and the automatic sign-in both fail for the same reason.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->loginHome(), 8000);
    QTest::qWait(300);
    const QList<ToastCard *> toasts = ToastLayer::forHost(m_fixture->root())->toasts();
    QCOMPARE(toasts.size(), 1);
    QCOMPARE(toasts.first()->title(), QStringLiteral("Oops!"));
}
