/*
 * Holds the shared set-up of TestServerPush, whose test cases use a TestService and, in some of
 * them, a recording proxy. QSettings files go to a temporary folder for the whole run, and each
 * test begins by resetting the program's globals. A test calls useService or
 * useRestartableService, then recordRequests when it needs the requests seen. cleanup stops the
 * push socket and puts the channel's timings back to their defaults before releasing the test
 * objects.
 */
#include "test_server_push.h"

#include "delaying_proxy.h"
#include "program_state.h"
#include "request_recorder.h"
#include "test_program.h"
#include "test_service.h"

#include "records/account_model.h"
#include "records/agenda_item_model.h"
#include "records/agenda_model.h"
#include "records/contractor_model.h"
#include "records/employee_model.h"
#include "records/file_system_model.h"
#include "records/ledger_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "records/proposal_model.h"
#include "records/shift_template_model.h"
#include "records/tasks_model.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

namespace {

QTemporaryDir &settingsFolder()
{
    // A function-local static, so the same folder serves the whole run and is removed when the
    // program exits.
    static QTemporaryDir folder;
    return folder;
}

} // namespace

void TestServerPush::initTestCase()
{
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder().path());
}

// Every test starts from the globals of a fresh program run.
void TestServerPush::init()
{
    m_notifier.clear();
    resetProgramState();
}

void TestServerPush::cleanup()
{
    // Tests may hold frames or shorten the channel's timings and probe interval, so cleanup puts
    // all of them back before the next test.
    stopSocket();
    socketChannel().holdFrames(false);
    socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                               PushChannel::kLongestReconnectDelay);
    socketChannel().setProbeInterval(PushChannel::kProbeInterval);
    appDebouncer().cancelAll();
    Clock::reset();
    // The recorder is built over *m_proxy, so it goes before the proxy; the service is reset
    // before m_dataDir, whose path it was given.
    m_recorder.reset();
    m_proxy.reset();
    m_service.reset();
    m_dataDir.reset();
}

void TestServerPush::useService()
{
    m_service = std::make_unique<TestService>();
    signIn();
}

void TestServerPush::useRestartableService()
{
    m_dataDir = std::make_unique<QTemporaryDir>();
    m_service = std::make_unique<TestService>([this](Config &config) { config.dataDir = m_dataDir->path(); });
    // The first port is kept so that startServiceAgain can bind the new service to the same one.
    m_port = quint16(m_service->url().port());
    signIn();
}

void TestServerPush::startServiceAgain()
{
    // make_unique builds the new service before the old pointer is released, so any service still
    // held would briefly exist beside the new one on the same data and port.
    m_service = std::make_unique<TestService>([this](Config &config) {
        config.dataDir = m_dataDir->path();
        config.port = m_port;
    });
}

// Signs the seeded manager in the way a sign-in would, without the sign-in actions.
void TestServerPush::signIn()
{
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_service->url(), &error));
    setSessionToken(QString::fromLatin1(m_service->token()));
    setCurrentUserId(m_service->company().userId);
    currentUserData().replaceAll(m_service->company().login);
}

// Sends the requests, and the push channel, through a proxy that records the requests.
void TestServerPush::recordRequests()
{
    // Needs m_service to be set; the proxy forwards to the service's address.
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_recorder = std::make_unique<RequestRecorder>(*m_proxy);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
}

CORVANA_QTEST_GUILESS_MAIN(test_server_push, TestServerPush)
