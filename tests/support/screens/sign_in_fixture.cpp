/*
 * Drives the sign-in screens end to end against a TestService that always writes to the outbox, so
 * codes sent by SMS or e-mail can be read back from its data directory. The constructor resets the
 * global state the program reads at start (settings path, local store, application settings,
 * device type, session token) and installs the login functions; tests then open the root window
 * and type into its fields. useProxy sends later requests through a recording proxy, and
 * restartService keeps the port and configuration. The destructor closes windows, restores push
 * timings and the clock, and requires the stored sign-in to be cleared.
 */
#include "sign_in_fixture.h"

#include "app/login/login_home.h"
#include "app/login/login_text_field.h"
#include "app/login_functions.h"
#include "delaying_proxy.h"
#include "outbox_reader.h"
#include "program_state.h"
#include "request_recorder.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/toast_layer.h"
#include "shell/home/home.h"
#include "shell/home/side_bar.h"
#include "shell/home/side_bar_entry.h"
#include "shell/style/app_fonts.h"
#include "utils/application_settings.h"
#include "utils/clock.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include "top_level_widgets.h"
#include "utils/keyring_credential_protector.h"

#include <qt6keychain/keychain.h>

#include <QAbstractButton>
#include <QApplication>
#include <QInputMethodEvent>
#include <QJsonArray>
#include <QLineEdit>
#include <QProcess>
#include <QSettings>

namespace {

} // namespace

SignInFixture::SignInFixture(std::function<void(Config &)> adjust)
    : m_adjust([adjust = std::move(adjust)](Config &config) {
          config.outbox = true;
          if (adjust)
              adjust(config);
      }),
      m_service(std::make_unique<TestService>(m_adjust))
{
    // Points INI-format user settings at a temporary directory, so tests neither read nor write
    // real preferences.
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    setNotifier(&m_snackBar);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_service->url(), &error));
    Server::setPhaseTimeout(Server::kPhaseTimeout);
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    deviceType().set(DeviceType::desktop);
    setSessionToken(QString());
    LoginFunctions::install();
}

SignInFixture::~SignInFixture()
{
    closeRoot();
    stopSocket();
    // Puts back the default push timings in case a test shortened them.
    socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                               PushChannel::kLongestReconnectDelay);
    Clock::reset();
    setSessionToken(QString());
    // Nothing of this test may reach the next one.
    QTest::qVerify(clearStoredPreferences(), "clearStoredPreferences()",
                   "the keyring did not let go of the stored sign-in", __FILE__, __LINE__);
    setNotifier(nullptr);
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
}

void SignInFixture::restartService()
{
    // The port is read before the service is destroyed.
    const quint16 port = quint16(m_service->url().port());
    m_service.reset();
    // Runs the same adjustments as the first start, outbox included, then forces the old port.
    m_service = std::make_unique<TestService>([this, port](Config &config) {
        m_adjust(config);
        config.port = port;
    });
}

void SignInFixture::useProxy()
{
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
}

Corvana *SignInFixture::openRoot()
{
    m_root = std::make_unique<Corvana>();
    m_root->setGeometry(0, 0, 1280, 800);
    m_root->show();
    if (!QTest::qWaitForWindowExposed(m_root.get()))
        return nullptr;
    return m_root.get();
}

void SignInFixture::closeRoot()
{
    m_root.reset();
    deleteTopLevelWidgets();
    // Flushes pending deferred deletions so that widgets scheduled with deleteLater are gone now
    // rather than in a later test.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

LoginHome *SignInFixture::loginHome() const
{
    return m_root ? qobject_cast<LoginHome *>(m_root->currentScreen()) : nullptr;
}

bool SignInFixture::onHomeFrame() const
{
    return home() != nullptr;
}

Home *SignInFixture::home() const
{
    return m_root ? qobject_cast<Home *>(m_root->currentScreen()) : nullptr;
}

Home *SignInFixture::signInAsManager(const QString &email, const QString &phone)
{
    m_company = RegisteredCompany::create(*m_service, email, phone);
    if (!m_company)
        return nullptr;
    // The manager's credentials go into the local store before the root window opens, which then
    // signs in with them.
    LocalDB::instance().setJson({{"user", m_company->email}, {"password", m_company->password}});
    if (!openRoot())
        return nullptr;
    // A timeout only warns; the caller then gets null from home().
    if (!QTest::qWaitFor([this] { return home() != nullptr; }, 20000))
        qWarning("the sign-in did not reach the home frame");
    return home();
}

Home *SignInFixture::signInAsSubUser(const QStringList &roles, const QString &employeeId)
{
    m_company = RegisteredCompany::create(*m_service, QStringLiteral("patron@example.com"),
                                          QStringLiteral("+905551234567"));
    if (!m_company)
        return nullptr;
    const QString email = QStringLiteral("alt@example.com");
    const QString password = QStringLiteral("alt-parola");
    QJsonObject login{{"user", email},
                      {"password", password},
                      {"name", QStringLiteral("Alt Kullanıcı")},
                      {"roles", QJsonArray::fromStringList(roles)}};
    if (!employeeId.isEmpty())
        login.insert("user_id", employeeId);
    const TestClient::Reply reply =
        managerClient().run(QStringLiteral("record.new"), {{"collection", "login"}, {"record", login}});
    m_subUser = reply.object();
    // A reply with an error code, or an empty object, means the login was not stored.
    if (!reply.errorCode().isEmpty() || m_subUser.isEmpty()) {
        qWarning().noquote() << "the sub-user was not stored:" << reply.body;
        return nullptr;
    }
    // The domain is stored too, since a sub-user signs in with the company ID as well as e-mail
    // and password.
    LocalDB::instance().setJson({{"domain", m_company->domain}, {"user", email}, {"password", password}});
    if (!openRoot())
        return nullptr;
    if (!QTest::qWaitFor([this] { return home() != nullptr; }, 20000))
        qWarning("the sign-in did not reach the home frame");
    return home();
}

TestClient SignInFixture::managerClient() const
{
    // Without a registered company the client carries an empty token.
    return TestClient(m_service->url(), m_company ? m_company->token : QByteArray());
}

QList<int> SignInFixture::offeredPages() const
{
    QList<int> pages;
    if (const Home *frame = home())
        for (const SideBarEntry *entry : frame->sideBar()->entries())
            pages.append(entry->item().pageIndex);
    return pages;
}

QString SignInFixture::seedEmployee(const QString &name)
{
    const QJsonObject record{
        {"name", name}, {"hourly_rates", QJsonObject{{"TRY", 100}}}, {"default_currency", "TRY"}};
    // Gives an empty string when the reply carries no "_id".
    return managerClient()
        .run(QStringLiteral("record.new"), {{"collection", "employees"}, {"record", record}})
        .object()
        .value("_id")
        .toString();
}

QWidget *SignInFixture::openFromWelcomeCard(const char *buttonName)
{
    LoginHome *home = loginHome();
    if (!home)
        return nullptr;
    click(child<QAbstractButton>(home, buttonName));
    return home->subPage();
}

SignInFixture::Manager SignInFixture::registerCompany(const QString &email, const QString &phone,
                                                      const QString &password)
{
    // On failure the result keeps the given e-mail, phone and password but has an empty domain,
    // user id and token.
    return RegisteredCompany::create(*m_service, email, phone, password)
        .value_or(RegisteredCompany{{}, {}, {}, email, phone, password});
}

QString SignInFixture::codeSentTo(const QString &to, int digits) const
{
    return OutboxReader(m_service->dataDir()).codeSentTo(to, digits);
}

QString SignInFixture::lastMessageTo(const QString &to) const
{
    return OutboxReader(m_service->dataDir()).lastTo(to).value(QStringLiteral("text")).toString();
}

QStringList SignInFixture::toastMessages() const
{
    QStringList messages;
    if (m_root)
        for (const ToastCard *toast : ToastLayer::forHost(m_root.get())->toasts())
            messages.append(toast->message());
    return messages;
}

bool SignInFixture::keyringHoldsKey()
{
    // Reads the entry under the same service name and key the credential protector uses;
    // auto-delete is off because the job lives on the stack.
    QKeychain::ReadPasswordJob job(KeyringCredentialProtector::keyringService);
    job.setAutoDelete(false);
    job.setKey(KeyringCredentialProtector::keyringKey);
    bool finished = false;
    QObject::connect(&job, &QKeychain::Job::finished, [&finished] { finished = true; });
    job.start();
    if (!QTest::qWaitFor([&finished] { return finished; }, 5000))
        qWarning("no answer from the keyring");
    return job.error() == QKeychain::NoError;
}

// Asks the session bus for the process that owns the org.freedesktop.secrets name; the result is 0
// when dbus-send fails to finish within 5 seconds or exits non-zero.
qint64 SignInFixture::keyringDaemon()
{
    QProcess ask;
    ask.start(QStringLiteral("dbus-send"),
              {QStringLiteral("--session"), QStringLiteral("--print-reply"),
               QStringLiteral("--dest=org.freedesktop.DBus"), QStringLiteral("/"),
               QStringLiteral("org.freedesktop.DBus.GetConnectionUnixProcessID"),
               QStringLiteral("string:org.freedesktop.secrets")});
    if (!ask.waitForFinished(5000) || ask.exitCode() != 0)
        return 0;
    // The answer's last line: "   uint32 12345".
    const QList<QByteArray> words = ask.readAllStandardOutput().simplified().split(' ');
    // simplified() folds the reply into one line of words, so the last word is the process id;
    // "uint32 12345" gives 12345, and a word that is not a number gives 0.
    return words.isEmpty() ? 0 : words.last().toLongLong();
}

void SignInFixture::type(LoginTextField *field, const QString &text)
{
    QVERIFY(field);
    field->edit()->setFocus();
    // Key clicks carry Latin-1 only; other letters come as an input method's commit.
    bool latin1 = true;
    for (const QChar c : text)
        latin1 = latin1 && c.unicode() < 0x80;
    if (latin1) {
        QTest::keyClicks(field->edit(), text);
        return;
    }
    QInputMethodEvent event;
    // The commit puts the text into the focused edit in one event, with no key events.
    event.setCommitString(text);
    QCoreApplication::sendEvent(field->edit(), &event);
}

void SignInFixture::click(QAbstractButton *button)
{
    QVERIFY(button);
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

void SignInFixture::pressEnter(LoginTextField *field)
{
    QVERIFY(field);
    QTest::keyClick(field->edit(), Qt::Key_Return);
}

void SignInFixture::fillRegistration(QWidget *page, const QStringList &texts)
{
    const char *names[] = {"fullNameField", "phoneField", "emailField", "passwordField", "confirmationField"};
    // There must be exactly one text per field, in the order of names: full name, phone, e-mail,
    // password, confirmation.
    QCOMPARE(texts.size(), qsizetype(std::size(names)));
    for (qsizetype i = 0; i < texts.size(); ++i)
        type(child<LoginTextField>(page, names[i]), texts[i]);
    // Enter in the confirmation field submits the form.
    pressEnter(child<LoginTextField>(page, "confirmationField"));
}
