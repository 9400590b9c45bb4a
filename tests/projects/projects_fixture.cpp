#include "projects_fixture.h"

#include "push_hub.h"
#include "records/project_model.h"
#include "records/tasks_model.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/url_opener.h"
#include "shell/controls/window_host.h"
#include "shell/mdi/mdi_controller.h"
#include "shell/mdi/mdi_manager.h"
#include "shell/mdi/resizable_window.h"
#include "shell/style/app_fonts.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"
#include "utils/local_db.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QSettings>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

bool waitFor(const std::function<bool()> &condition, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!condition() && !deadline.hasExpired())
        QTest::qWait(20);
    return condition();
}

void typeText(QLineEdit *edit, const QString &text)
{
    edit->setFocus();
    edit->end(false);
    edit->insert(text);
}

ProjectsFixture::ProjectsFixture(bool useProxy, const std::function<void(Config &)> &adjust)
    : m_adjust(adjust)
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, m_settingsDir.path());
    AppFonts::load();
    LocalDB::instance().store().clear();
    applicationSettings().replaceAll(ApplicationSettings::initialValues());
    lang().replaceAll({});
    deviceType().set(DeviceType::desktop);
    setUserRoles({});
    appDebouncer().cancelAll();
    projectList().replaceAll({});
    projectContractorsList().replaceAll({});
    taskUpdateItem().set(std::make_shared<TasksModel>());

    m_service = std::make_unique<TestService>([this](Config &config) {
        config.dataDir = m_dataDir.path();
        if (m_adjust)
            m_adjust(config);
    });
    m_port = quint16(m_service->url().port());
    QUrl address = m_service->url();
    if (useProxy) {
        m_proxy = std::make_unique<DelayingProxy>(m_service->url());
        m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
        address = m_proxy->url();
    }
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(address, &error));

    UrlOpener::setHandler([this](const QUrl &url) {
        m_opened.append(url);
        return true;
    });

    m_host = std::make_unique<QWidget>();
    m_host->resize(1400, 860);
    auto *layout = new QVBoxLayout(m_host.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_windows = new MdiController(m_host.get());
    installMdiController(m_windows);
    new MdiManager(m_windows, m_host.get());
    m_host->show();
    WindowHost::set(m_host.get());
    if (!QTest::qWaitForWindowExposed(m_host.get()))
        qWarning("the host window is not shown");
    signIn();
}

ProjectsFixture::~ProjectsFixture()
{
    stopSocket();
    socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                               PushChannel::kLongestReconnectDelay);
    appDebouncer().cancelAll();
    UrlOpener::setHandler({});
    WindowHost::set(nullptr);
    m_host.reset();
    for (QWidget *widget : QApplication::topLevelWidgets())
        delete widget;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    setSessionToken(QString());
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
    LocalDB::instance().store().clear();
}

void ProjectsFixture::signIn()
{
    setSessionToken(QString::fromLatin1(m_service->token()));
    setCurrentUserId(m_service->company().userId);
    currentUserData().replaceAll(m_service->company().login);
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 400ms);
    startSocket();
    const QString domain = m_service->company().domain;
    if (!waitFor([&] { return m_service->service().pushHub().authenticatedCount(domain) == 1; }))
        qWarning("the push channel did not open");
}

void ProjectsFixture::stopService()
{
    m_service.reset();
}

void ProjectsFixture::restartService()
{
    const TestService::Company company = m_service ? m_service->company() : TestService::Company{};
    m_service = std::make_unique<TestService>([this](Config &config) {
        config.dataDir = m_dataDir.path();
        config.port = m_port;
        if (m_adjust)
            m_adjust(config);
    });
}

QJsonObject ProjectsFixture::write(const QString &collection, const QJsonObject &record,
                                   const QJsonObject &extra)
{
    TestClient client(m_service->url(), m_service->token());
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    const TestClient::Reply reply = client.run("record.new", data);
    if (!reply.errorCode().isEmpty())
        qWarning("write refused: %s", reply.body.constData());
    return reply.object();
}

QJsonArray ProjectsFixture::stored(const QString &collection)
{
    TestClient client(m_service->url(), m_service->token());
    return client.listAll("collection.list", {{"collection", collection}});
}

QJsonObject ProjectsFixture::storedRecord(const QString &id)
{
    const QString collection = id.section(u'/', 0, 0);
    for (const QJsonValue &value : stored(collection)) {
        if (value.toObject().value("_id").toString() == id)
            return value.toObject();
    }
    return {};
}

std::shared_ptr<ProjectModel> ProjectsFixture::addProject(const QString &name, const QString &currency)
{
    const QJsonObject stored =
        write("projects", {{"name", name}, {"owner", "ahmet yılmaz"}, {"default_currency", currency}});
    return std::make_shared<ProjectModel>(ProjectModel::fromJson(stored));
}

QJsonObject ProjectsFixture::addPayment(const QString &projectId, double value, const QString &currency)
{
    if (m_accountId.isEmpty())
        m_accountId = write("accounts", {{"name", "kasa"}}).value("_id").toString();
    return write("ledger",
                 {{"_from", projectId},
                  {"_to", m_accountId},
                  {"value", value},
                  {"currency", currency},
                  {"tags", QJsonArray{"payment"}},
                  {"description", "hakediş"}},
                 {{"date", QJsonArray{1765000000000.0}}});
}

QList<ResizableWindow *> ProjectsFixture::openWindows() const
{
    return m_windows->windows();
}
