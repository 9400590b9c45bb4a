#include "ledger_fixture.h"

#include "program_state.h"
#include "record_store.h"
#include "system_accounts.h"
#include "test_client.h"

#include "records/contractor_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/mdi/resizable_window.h"
#include "utils/global_state.h"

#include <QTest>

LedgerFixture::LedgerFixture()
{
    resetProgramState();
    m_service = std::make_unique<TestService>([this](Config &config) { config.dataDir = m_dataDir.path(); });
    m_port = quint16(m_service->url().port());
    m_domain = m_service->company().domain;
    seedCompany();
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
    signIn();

    m_layer = std::make_unique<QWidget>();
    m_layer->resize(1280, 800);
    m_mdi = std::make_unique<MdiController>();
    m_mdi->setLayer(m_layer.get());
    installMdiController(m_mdi.get());
    m_layer->show();
}

LedgerFixture::~LedgerFixture()
{
    installMdiController(nullptr);
    m_layer.reset();
    m_mdi.reset();
    stopSocket();
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
    resetProgramState();
}

void LedgerFixture::seedCompany()
{
    seedSystemAccounts(*m_service);
    const QString domain = m_service->company().domain;
    const auto seed = [&](const QString &id, QJsonObject record) {
        record.insert("_id", id);
        record.insert("_key", id.section(u'/', 1));
        record.insert("archived", false);
        m_service->seed(domain, record);
    };
    seed("projects/P1", {{"name", "merkez bina"}, {"default_currency", "EUR"}});
    seed("projects/P2", {{"name", "depo"}});
    seed("contractors/C1", {{"name", "usta yapı"}});
    seed("project_contractors/L1", {{"project_id", "projects/P1"}, {"contractor_id", "contractors/C1"}});
    seed("project_contractors/L2", {{"project_id", "projects/P2"}, {"contractor_id", "contractors/C1"}});
    seed("employees/E1", {{"name", "ayşe demir"}, {"default_currency", "TRY"}});
    seed("accounts/A1", {{"name", "banka"}, {"default_currency", "TRY"}});
}

// Signs the seeded manager in as a sign-in would: the token, the push channel and the list loads.
void LedgerFixture::signIn()
{
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
    setSessionToken(QString::fromLatin1(m_service->token()));
    setCurrentUserId(m_service->company().userId);
    currentUserData().replaceAll(m_service->company().login);
    startSocket();
    QTRY_VERIFY_WITH_TIMEOUT(socketChannel().state().value() == PushChannel::State::connected, 10000);
    QObject context;
    bool loaded = false;
    socketChannel().loadLists(
        &context, [](const QStringList &) {}, [&loaded] { loaded = true; });
    QTRY_VERIFY_WITH_TIMEOUT(loaded, 10000);
    m_recorder->clear();
}

void LedgerFixture::stopService()
{
    m_service.reset();
}

void LedgerFixture::restartService()
{
    m_service = std::make_unique<TestService>([this](Config &config) {
        config.dataDir = m_dataDir.path();
        config.port = m_port;
    });
}

ResizableWindow *LedgerFixture::lastWindow() const
{
    const QList<ResizableWindow *> &windows = mdiController().windows();
    return windows.isEmpty() ? nullptr : windows.last();
}

LedgerFormView *LedgerFixture::lastForm() const
{
    ResizableWindow *window = lastWindow();
    return window ? qobject_cast<LedgerFormView *>(window->page()) : nullptr;
}

bool LedgerFixture::settle(LedgerFormView *form)
{
    if (!form)
        return false;
    // The form starts once its window has popped in; its first-frame step runs on the next turn
    // of the event loop.
    if (!QTest::qWaitFor([form] { return form->isVisible(); }, 5000))
        return false;
    QTest::qWait(20);
    return true;
}

QJsonObject LedgerFixture::storeLedger(const QJsonObject &record)
{
    TestClient client(m_service->url(), m_service->token());
    const TestClient::Reply reply = client.run(
        "record.new",
        {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{record.value("date")}}});
    return reply.object();
}

QJsonArray LedgerFixture::ledger()
{
    const std::unique_ptr<StoreTransaction> transaction = m_service->service().store().begin();
    QJsonArray records;
    for (const StoredRecord &record :
         transaction->select(m_domain, QStringLiteral("ledger"), nullptr, 0, 10000).records)
        records.append(record.document);
    return records;
}

QJsonObject LedgerFixture::stored(const QString &id)
{
    const std::unique_ptr<StoreTransaction> transaction = m_service->service().store().begin();
    return transaction->get({m_domain, id.section(u'/', 0, 0), id.section(u'/', 1)}).value_or(QJsonObject());
}

QStringList LedgerFixture::formActions() const
{
    QStringList actions = m_recorder->actions();
    actions.removeAll(QStringLiteral("fs.mkdir"));
    return actions;
}

QList<RecordedRequest> LedgerFixture::requests(const QString &action) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_recorder->requests())
        if (request.action == action)
            found.append(request);
    return found;
}
