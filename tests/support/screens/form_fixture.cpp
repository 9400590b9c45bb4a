/*
 * Builds and tears down a signed-in program for form tests: a TestService over a temporary data
 * directory, a DelayingProxy with a RequestRecorder in front of it, and a shown layer widget run
 * by an installed MdiController. The constructor seeds the company before the proxy exists and
 * clears the recorder after signing in, so recorded requests begin with the test itself.
 * restartService reuses the saved port and data directory. The destructor undoes things in
 * reverse, uninstalling the controller before the widgets go.
 */
#include "form_fixture.h"

#include "program_state.h"
#include "store/record_store.h"
#include "system_accounts.h"

#include "push/push_hub.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/mdi/resizable_window.h"
#include "utils/global_state.h"

#include <QDir>
#include <QTest>

FormFixture::FormFixture(const Seed &seed, QSize layerSize)
{
    resetProgramState();
    // The data directory belongs to the fixture rather than the service, so a restarted service
    // reopens the same records.
    m_service = std::make_unique<TestService>([this](Config &config) { config.dataDir = m_dataDir.path(); });
    m_domain = m_service->company().domain;
    // Saved so restartService can bind the same port the proxy forwards to.
    m_port = quint16(m_service->url().port());
    seedSystemAccounts(*m_service);
    if (seed)
        seed(*m_service, m_domain);
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
    signIn();
    // Drops the requests made while signing in.
    m_recorder->clear();

    m_layer = std::make_unique<QWidget>();
    m_layer->resize(layerSize);
    m_mdi = std::make_unique<MdiController>();
    m_mdi->setLayer(m_layer.get());
    installMdiController(m_mdi.get());
    m_layer->show();
}

// Signs the company's manager in through the proxy as a sign-in would: the token, the user, the push
// channel and the list loads.
void FormFixture::signIn()
{
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
    setSessionToken(QString::fromLatin1(m_service->token()));
    setCurrentUserId(m_service->company().userId);
    currentUserData().replaceAll(m_service->company().login);
    startSocket();
    // Until the service has taken the channel's sign-in it pushes nothing to it: a list loaded before
    // could miss a push.
    QTRY_VERIFY_WITH_TIMEOUT(m_service->service().pushHub().authenticatedCount(m_domain) > 0, 10000);
    QObject context;
    bool loaded = false;
    socketChannel().loadLists(
        &context, [](const QStringList &) {}, [&loaded] { loaded = true; });
    QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
}

void FormFixture::restartProgram()
{
    stopSocket();
    // Waits until the hub has dropped the old channel, so the authenticatedCount check in signIn
    // sees only the new one.
    QTRY_COMPARE_WITH_TIMEOUT(m_service->service().pushHub().authenticatedCount(m_domain), 0, 10000);
    resetProgramState();
    signIn();
}

void FormFixture::stopService()
{
    m_service.reset();
}

void FormFixture::restartService()
{
    m_service = std::make_unique<TestService>([this](Config &config) {
        config.dataDir = m_dataDir.path();
        config.port = m_port;
    });
}

FormFixture::~FormFixture()
{
    // The controller is uninstalled before the layer and controller are destroyed, and the socket
    // stops before the proxy and service it talks through go.
    installMdiController(nullptr);
    m_layer.reset();
    m_mdi.reset();
    stopSocket();
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
    resetProgramState();
}

void FormFixture::seedRecord(TestService &service, const QString &domain, const QString &id,
                             QJsonObject record)
{
    record.insert("_id", id);
    // "_key" is the segment after the first slash: "ledger/17" gives "17".
    record.insert("_key", id.section(u'/', 1));
    record.insert("archived", false);
    service.seed(domain, record);
}

ResizableWindow *FormFixture::lastWindow() const
{
    const QList<ResizableWindow *> &windows = mdiController().windows();
    return windows.isEmpty() ? nullptr : windows.last();
}

QJsonArray FormFixture::ledger()
{
    const std::unique_ptr<StoreTransaction> transaction = m_service->service().store().begin();
    QJsonArray records;
    for (const StoredRecord &record :
         transaction->select(m_domain, QStringLiteral("ledger"), nullptr, 0, 10000).records)
        records.append(record.document);
    return records;
}

QList<RecordedRequest> FormFixture::requests(const QString &action) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_recorder->requests())
        if (request.action == action)
            found.append(request);
    return found;
}

bool FormFixture::saveScreenshot(QWidget *window, const QString &name) const
{
    // Adds a 24-pixel margin and clips to the layer; a window at (100,100) sized 300×200 gives
    // (76,76) sized 348×248.
    const QRect shown = window->geometry().adjusted(-24, -24, 24, 24) & m_layer->rect();
    QDir().mkpath(QStringLiteral(CORVANA_SCREENSHOT_DIR));
    return m_layer->grab(shown).save(QDir(QStringLiteral(CORVANA_SCREENSHOT_DIR)).filePath(name + ".png"));
}
