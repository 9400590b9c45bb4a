#include "test_signin.h"

#include "app/login/login_home.h"
#include "app/login/login_text_field.h"
#include "app/login/user_login.h"
#include "app/login/user_login_state.h"
#include "app/login_functions.h"
#include "delaying_proxy.h"
#include "records/employee_model.h"
#include "request_recorder.h"
#include "server/push_channel.h"
#include "server/record_id_index.h"
#include "server/server.h"
#include "shell/controls/animated_alert_dialog.h"
#include "shell/controls/toast_layer.h"
#include "test_client.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include "accounts/token_service.h"
#include "push/push_hub.h"

#include <QAbstractButton>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QScopeGuard>
#include <QTcpServer>
#include <QTest>

#include <algorithm>
#include <csignal>
#include <optional>
#include <sys/types.h>

void TestSignIn::automaticSignInBound_data()
{
    QTest::addColumn<int>("answerMs");
    QTest::addColumn<bool>("signedIn");
    QTest::newRow("answer after 6 s") << 6000 << false;
    QTest::newRow("answer after 5 s") << 5000 << false;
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
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});

    // The bound runs on the program's clock, stopped here: only the test moves it, so the answer
    // comes exactly answerMs after the bound started, however slowly the machine runs.
    Clock::setNow(QDateTime::currentDateTime());
    m_fixture->openRoot();
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->proxy().heldCount(), 1, 5000);
    Clock::advance(std::chrono::milliseconds(answerMs));
    if (!signedIn)
        QTRY_VERIFY(m_fixture->loginHome());
    m_fixture->proxy().releaseAll();

    if (signedIn) {
        QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
        QVERIFY(!sessionToken().isEmpty());
        return;
    }
    QTest::qWait(1500);
    QVERIFY(m_fixture->loginHome());
    QVERIFY(sessionToken().isEmpty());
    QVERIFY(!LoginFunctions::isSigningIn());
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
    // The saved sign-in could not be used: its page asks only for the password.
    auto *form = qobject_cast<UserLogin *>(m_fixture->loginHome()->subPage());
    QVERIFY(form);
    QCOMPARE(child<LoginTextField>(form, "emailField")->edit()->text(), manager.email);
    QVERIFY(child<LoginTextField>(form, "passwordField")->edit()->text().isEmpty());
}

// The keyring keeps the program waiting at the start, as while it asks the user for its password
// (here its daemon is paused), far past the sign-in bound; once it answers, the saved sign-in still
// signs in.
void TestSignIn::lateKeyringAnswerStillSignsIn()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("kilitli@example.com"), QStringLiteral("+905321112299"), QStringLiteral("parola-1"));
    // The store opened in this test's preference folder (an earlier test's store keeps its own).
    LocalDB::reopen();
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    QTRY_VERIFY(LocalDB::instance().store().contains(LocalDB::credentialsKey));
    QVERIFY2(SignInFixture::keyringHoldsKey(), "run through run_keyring.sh");
    // A new start: the credentials and their key are read from the keyring again.
    LocalDB::reopen();
    const qint64 keyring = SignInFixture::keyringDaemon();
    QVERIFY(keyring > 0);
    QVERIFY(::kill(pid_t(keyring), SIGSTOP) == 0);
    auto resume = qScopeGuard([keyring] { ::kill(pid_t(keyring), SIGCONT); });

    Clock::setNow(QDateTime::currentDateTime());
    m_fixture->openRoot();
    // Whenever the start reaches the keyring, the bound would have run out many times over.
    for (int step = 0; step < 20; ++step) {
        QTest::qWait(100);
        Clock::advance(std::chrono::seconds(1));
    }
    QVERIFY2(!m_fixture->loginHome(), qPrintable(m_fixture->toastMessages().join(u'|')));
    QVERIFY(!m_fixture->onHomeFrame());

    resume.dismiss();
    QVERIFY(::kill(pid_t(keyring), SIGCONT) == 0);
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
    QVERIFY(!sessionToken().isEmpty());
}

void TestSignIn::pushDuringListLoadsIsKept()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("guncel@example.com"), QStringLiteral("+905321112233"), QStringLiteral("parola-1"));
    TestClient writer(m_fixture->service().url(), manager.token);
    const QString id =
        writer.run("record.new", {{"collection", "employees"}, {"record", QJsonObject{{"name", "Eski Ad"}}}})
            .object()
            .value("_id")
            .toString();
    QVERIFY(!id.isEmpty());
    m_fixture->useProxy();
    m_fixture->proxy().holdAction(QStringLiteral("collection.list"));
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    m_fixture->openRoot();

    // The sign-in's page of employees is read before the rename and held on its way back.
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->proxy().holdsCollection("employees"), 10000);
    QTRY_COMPARE_WITH_TIMEOUT(m_fixture->service().service().pushHub().authenticatedCount(manager.domain), 1,
                              5000);
    const TestClient::Reply renamed = writer.saveAsReader(
        {{"collection", "employees"}, {"record", QJsonObject{{"_id", id}, {"name", "Yeni Ad"}}}});
    QVERIFY2(renamed.errorCode().isEmpty(), renamed.body.constData());
    // The rename's push has come (held until the lists are assigned).
    QTRY_VERIFY(!socketChannel().heldFrames().filter("Yeni Ad").isEmpty() ||
                std::any_of(employeeList().value().begin(), employeeList().value().end(),
                            [&id](const auto &employee) { return recordId(*employee) == id; }));

    // The held pages go back; those still to come (the client opens six connections at most) follow
    // as they come.
    QObject::connect(&m_fixture->proxy(), &DelayingProxy::replyHeld, &m_fixture->proxy(),
                     [this] { m_fixture->proxy().releaseAll(); });
    m_fixture->proxy().releaseAll();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
    QCOMPARE(employeeList().size(), 1);
    QCOMPARE(employeeList().at(0)->name, std::optional<QString>(QStringLiteral("Yeni Ad")));
}

void TestSignIn::endedSessionSignsOut_data()
{
    QTest::addColumn<QString>("ending");
    QTest::newRow("token expires while connected") << "expiry";
    QTest::newRow("password reset elsewhere") << "password reset";
    QTest::newRow("token refused on reconnecting") << "new secret";
}

void TestSignIn::endedSessionSignsOut()
{
    QFETCH(QString, ending);
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("suresi@example.com"), QStringLiteral("+905321112244"), QStringLiteral("parola-1"));
    m_fixture->useProxy();
    socketChannel().setTimings(PushChannel::kPingInterval, std::chrono::milliseconds(100),
                               std::chrono::milliseconds(200));
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);

    if (ending == u"expiry") {
        // The service closes the channel when the token runs out.
        const QByteArray shortLived = m_fixture->service().service().tokens().issue(
            {manager.domain, currentUserId()}, std::chrono::seconds(2));
        setSessionToken(QString::fromLatin1(shortLived));
        startSocket();
    } else if (ending == u"password reset") {
        // A new password ends every session of the login.
        TestClient client(m_fixture->service().url());
        client.run("domain.forgot_password", {{"to", manager.email},
                                              {"type", "email"},
                                              {"subject", "Şifre Sıfırlama"},
                                              {"text_body", "Şifre sıfırlama kodunuz: %1 Bu kodu yeni "
                                                            "şifrenizi belirlemek için kullanabilirsiniz."}});
        const TestClient::Reply reset =
            client.run("domain.reset_password", {{"type", "email"},
                                                 {"code", m_fixture->codeSentTo(manager.email, 6)},
                                                 {"email", manager.email},
                                                 {"new_password", "yeni-parola"}});
        QCOMPARE(reset.body, QByteArray("true"));
    } else {
        // The service comes back signing with another secret: the token is refused at once.
        m_fixture->restartService();
    }

    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->loginHome(), 10000);
    QTRY_VERIFY(m_fixture->toastMessages().contains(
        QStringLiteral("Oturumunuz sona erdi. Lütfen yeniden giriş yapın.")));
    QVERIFY(sessionToken().isEmpty());
    QVERIFY(!LocalDB::instance().store().contains(LocalDB::credentialsKey));
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
    // Many reconnection delays later, nothing has tried to connect again.
    const int connections = m_fixture->proxy().upgradeCount();
    QTest::qWait(1500);
    QCOMPARE(m_fixture->proxy().upgradeCount(), connections);
    QVERIFY(m_fixture->loginHome());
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
    m_fixture->proxy().holdAction(QStringLiteral("domain.login"));
    m_fixture->proxy().holdAction(QStringLiteral("collection.list"));
    m_fixture->openRoot();
    QTRY_VERIFY(m_fixture->loginHome());
    auto *form = qobject_cast<UserLogin *>(m_fixture->openFromWelcomeCard("managerSignInButton"));
    QVERIFY(form);
    SignInFixture::type(child<LoginTextField>(form, "emailField"), manager.email);
    SignInFixture::type(child<LoginTextField>(form, "passwordField"), manager.password);
    SignInFixture::pressEnter(child<LoginTextField>(form, "passwordField"));
    // The short time-out is for the requests after the sign-in itself, whose password check may take
    // seconds on a busy machine.
    QTRY_COMPARE(m_fixture->proxy().heldCount(), 1);
    Server::setPhaseTimeout(std::chrono::milliseconds(1500));
    m_fixture->proxy().stopHolding(QStringLiteral("domain.login"));
    m_fixture->proxy().release(0);

    // While the lists load, the form stays busy and no second sign-in can start.
    QTRY_VERIFY(m_fixture->proxy().heldCount() > 0);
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
    QCOMPARE(toasts.first()->title(), QStringLiteral("Çevrimdışı"));
    QCOMPARE(toasts.first()->message(),
             QStringLiteral("Sunucuya ulaşılamıyor; bağlantı gelince tekrar deneyin"));
    // The saved sign-in could not be used: its page shows who it was.
    auto *form = qobject_cast<UserLogin *>(m_fixture->loginHome()->subPage());
    QVERIFY(form);
    QCOMPARE(child<LoginTextField>(form, "emailField")->edit()->text(), manager.email);
}

// The service's proof of a sign-in is kept with the protected credentials, never in the clear, also
// when a form stores them again, and goes with the next start's sign-in.
void TestSignIn::returningProgramSendsItsProof()
{
    const SignInFixture::Manager manager = m_fixture->registerCompany(
        QStringLiteral("donen@example.com"), QStringLiteral("+905321112277"), QStringLiteral("parola-1"));
    m_fixture->useProxy();
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
    const auto storedProof = [this] {
        std::optional<QString> proof;
        LocalDB::instance().getJson(m_fixture->root(), [&proof](const QJsonObject &credentials) {
            proof = credentials.value(QLatin1String("device")).toString();
        });
        [&] { QTRY_VERIFY(proof.has_value()); }();
        return proof.value_or(QString());
    };
    const QString proof = storedProof();
    QVERIFY(!proof.isEmpty());
    LocalDB::instance().store().sync();
    QFile settingsFile(LocalDB::instance().store().fileName());
    QVERIFY(settingsFile.open(QIODevice::ReadOnly));
    QVERIFY(!settingsFile.readAll().contains(proof.section(u'.', 1).toLatin1()));
    // The sign-in form stores the same user's credentials again without it.
    LocalDB::instance().setJson({{"user", manager.email}, {"password", manager.password}});
    QCOMPARE(storedProof(), proof);

    m_fixture->closeRoot();
    stopSocket();
    setSessionToken(QString());
    m_fixture->recorder().clear();
    m_fixture->openRoot();
    QTRY_VERIFY_WITH_TIMEOUT(m_fixture->onHomeFrame(), 15000);
    const QList<RecordedRequest> &requests = m_fixture->recorder().requests();
    const auto signIn = std::find_if(requests.begin(), requests.end(), [](const RecordedRequest &request) {
        return request.action == u"domain.login";
    });
    QVERIFY(signIn != requests.end());
    QCOMPARE(signIn->data.value("device").toString(), proof);
    QCOMPARE(signIn->data.value("user").toString(), manager.email);
}
