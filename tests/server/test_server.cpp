#include "test_server.h"

#include "server/server.h"
#include "utils/global_state.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir &settingsFolder()
{
    static QTemporaryDir folder;
    return folder;
}

} // namespace

void TestServer::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
}

void TestServer::init()
{
    m_notifier.clear();
    setSessionToken(QString());
    Server::setPhaseTimeout(Server::kPhaseTimeout);
}

void TestServer::cleanup()
{
    m_scripted.reset();
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
}

void TestServer::useScriptedServer()
{
    m_scripted = std::make_unique<ScriptedHttpServer>();
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_scripted->url(), &error));
}

void TestServer::useService()
{
    m_service = std::make_unique<TestService>([](Config &config) {
        config.pageSize = 2;
        config.outbox = true;
    });
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
    setSessionToken(QString::fromLatin1(m_service->token()));
}

RunResult TestServer::runAndWait(const QString &action, const QJsonObject &data)
{
    std::optional<RunResult> result;
    QObject context;
    server().run(&context, action, data, [&result](const RunResult &done) { result = done; });
    if (!QTest::qWaitFor([&] { return result.has_value(); }, 10000))
        qFatal("no result for %s", qPrintable(action));
    return *result;
}

QTEST_MAIN(TestServer)
