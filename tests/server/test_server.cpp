/*
 * Shared fixture for the server tests: settings go to one temporary folder, each test starts with
 * an empty notifier, no session token and the default phase timeout, and a test points the server
 * either at a scripted HTTP server or at the real service behind a delaying proxy and a recorder.
 * runAndWait and waitFor turn a local event loop until the answer or future comes, for at most
 * twenty seconds.
 */
#include "test_server.h"

#include "server/server.h"
#include "test_program.h"
#include "utils/global_state.h"

#include <QEventLoop>
#include <QFutureWatcher>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

QTemporaryDir &settingsFolder()
{
    // A function-local static, so the folder is made on first use and kept until the program ends.
    static QTemporaryDir folder;
    return folder;
}

constexpr auto kWaitLimit = std::chrono::seconds(20);

} // namespace

void waitFor(const QFuture<void> &done)
{
    if (!done.isFinished()) {
        QFutureWatcher<void> watcher;
        QEventLoop loop;
        QObject::connect(&watcher, &QFutureWatcherBase::finished, &loop, &QEventLoop::quit);
        // If this limit quits the loop first, the check below fails the test.
        QTimer::singleShot(kWaitLimit, &loop, &QEventLoop::quit);
        watcher.setFuture(done);
        loop.exec();
    }
    QVERIFY2(done.isFinished(), "the request did not finish");
}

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
    // The recorder goes before the proxy it was built on, and the proxy before the service it
    // forwards to.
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
    QEventLoop loop;
    server().run(&context, action, data, [&](const RunResult &done) {
        result = done;
        loop.quit();
    });
    QTimer::singleShot(kWaitLimit, &loop, &QEventLoop::quit);
    loop.exec();
    // Reached only when the time limit quit the loop before the callback ran; qFatal ends the
    // whole run.
    if (!result)
        qFatal("no result for %s", qPrintable(action));
    return *result;
}

CORVANA_QTEST_GUILESS_MAIN(test_server, TestServer)
