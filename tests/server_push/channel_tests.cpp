#include "test_server_push.h"

#include "heard_changes.h"

#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"

#include "protocol/action_registry.h"
#include "push/push_hub.h"
#include "store/record_store.h"

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "server/push_channel.h"
#include "server/push_dispatch.h"
#include "server/record_id_index.h"
#include "server/server.h"
#include "utils/global_state.h"

#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

bool employeeListed(const QString &id)
{
    const auto &employees = employeeList().value();
    return std::any_of(employees.begin(), employees.end(), [&](const auto &e) { return recordId(*e) == id; });
}

// Writes an employee (a new one, or the one of `id`) through a second connection of the company
// that `token` signs in to.
QString writeEmployee(const QUrl &service, const QByteArray &token, const QString &name,
                      const QString &id = {})
{
    TestClient writer(service, token);
    QJsonObject record{{"name", name}};
    if (!id.isEmpty())
        record.insert("_id", id);
    const TestClient::Reply reply = writer.saveAsReader({{"collection", "employees"}, {"record", record}});
    return reply.object().value("_id").toString();
}

QString listedName(const QString &id)
{
    for (const auto &employee : employeeList().value()) {
        if (recordId(*employee) == id)
            return employee->name.value_or(QString());
    }
    return {};
}

} // namespace

void TestServerPush::channelDeliversCompanyWrites()
{
    useService();
    const QString domain = m_service->company().domain;
    startSocket();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);

    HeardChanges<EmployeeModel> heard(employeeChanges());
    const QString id = writeEmployee(m_service->url(), m_service->token(), "Ayşe Demir");
    QVERIFY(!id.isEmpty());
    QTRY_VERIFY(employeeListed(id));
    QTRY_VERIFY(heard.has(id));

    // Another company's write never arrives; the next write of this company shows it would have.
    const TestService::Company other = m_service->createCompany(QStringLiteral("Başka Yapı"));
    const QString foreign = writeEmployee(m_service->url(), other.token, "Yabancı");
    const QString next = writeEmployee(m_service->url(), m_service->token(), "Mehmet Kaya");
    QTRY_VERIFY(employeeListed(next));
    QVERIFY(!employeeListed(foreign));
    QCOMPARE(employeeList().size(), 2);
}

void TestServerPush::channelReconnectsAfterRestart()
{
    useRestartableService();
    const TestService::Company company = m_service->company();

    socketChannel().setTimings(200ms, 100ms, 400ms);
    QSignalSpy pings(&socketChannel(), &PushChannel::pingSent);
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);

    m_service.reset();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    QTest::qWait(300); // a few attempts fail while the service is away

    startServiceAgain();
    // A record stored while the channel was down (seeded, so never pushed) comes with the reload.
    m_service->seed(company.domain, {{"_id", "employees/late"}, {"_key", "late"}, {"name", "Geç Gelen"}});
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);
    QCOMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTRY_VERIFY(employeeListed("employees/late"));

    // One ping timer: about one ping per interval.
    pings.clear();
    QTest::qWait(1000);
    QVERIFY2(pings.size() >= 2 && pings.size() <= 7, qPrintable(QString::number(pings.size())));

    const QString id = writeEmployee(m_service->url(), company.token, "Yeni Bağlantı");
    QTRY_VERIFY(employeeListed(id));
}

void TestServerPush::channelBackOnceTheServiceAnswers_data()
{
    QTest::addColumn<bool>("byRequest");
    QTest::newRow("a request answered") << true;
    QTest::newRow("the channel's question answered") << false;
}

// The service stops under an open channel and starts again while the channel waits out a long delay:
// the service's first answer, to a request of the program or to the channel's own short question,
// brings the channel back at once, and the lists load again. The order of events shows it: nothing
// opened the channel before the answer, and its own attempt was a minute away.
void TestServerPush::channelBackOnceTheServiceAnswers()
{
    QFETCH(bool, byRequest);
    useRestartableService();
    const TestService::Company company = m_service->company();
    socketChannel().setTimings(PushChannel::kPingInterval, 60s, 60s);
    socketChannel().setProbeInterval(byRequest ? 3600s : 100ms);
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);
    QStringList events;
    QObject watching;
    socketChannel().state().listen(&watching, [&events](PushChannel::State state) {
        if (state == PushChannel::State::connected)
            events << "connected";
        else if (state == PushChannel::State::reconnecting)
            events << "reconnecting";
    });

    m_service.reset();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    startServiceAgain();
    m_service->seed(company.domain, {{"_id", "employees/late"}, {"_key", "late"}, {"name", "Geç Gelen"}});
    if (byRequest) {
        QCOMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
        server().run(&watching, "kv.public", {{"key", "cv_versions"}},
                     [&events](const RunResult &) { events << "answered"; });
    }
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QCOMPARE(events, byRequest ? (QStringList{"reconnecting", "answered", "connected"})
                               : (QStringList{"reconnecting", "connected"}));
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);
    QTRY_VERIFY(employeeListed("employees/late"));
}

void TestServerPush::reloadKeepsPushesOfItsLoads()
{
    useRestartableService();
    const TestService::Company company = m_service->company();
    const QString id = writeEmployee(m_service->url(), company.token, "Eski Ad");
    recordRequests();
    socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 400ms);
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);

    m_service.reset();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::reconnecting);
    m_proxy->holdAction("collection.list");
    startServiceAgain();

    // The reload's page of employees is read before the rename and held on its way back.
    QTRY_VERIFY_WITH_TIMEOUT(m_proxy->holdsCollection("employees"), 10000);
    bool reloaded = false;
    QObject context;
    employeeList().listen(&context,
                          [&reloaded] { reloaded |= employeeList().lastChange().kind == ListChange::Reset; });
    QCOMPARE(writeEmployee(m_service->url(), company.token, "Yeni Ad", id), id);
    // The rename's push has come (held until the lists are assigned).
    QTRY_VERIFY(listedName(id) == u"Yeni Ad" || !socketChannel().heldFrames().filter("Yeni Ad").isEmpty());
    QVERIFY(!reloaded);

    // The held pages go back; those still to come (the client opens six connections at most) follow
    // as they come.
    QObject::connect(m_proxy.get(), &DelayingProxy::replyHeld, m_proxy.get(),
                     [this] { m_proxy->releaseAll(); });
    m_proxy->releaseAll();
    QTRY_VERIFY(reloaded);
    QCOMPARE(listedName(id), QStringLiteral("Yeni Ad"));
    QCOMPARE(employeeList().size(), 1);
    QVERIFY(socketChannel().heldFrames().isEmpty());

    // Once the loads are over, pushes go to the lists at once again.
    const QString next = writeEmployee(m_service->url(), company.token, "Sonraki");
    QTRY_VERIFY(employeeListed(next));
    QVERIFY(socketChannel().heldFrames().isEmpty());
}

void TestServerPush::stopSocketEndsEverything()
{
    useService();
    const QString domain = m_service->company().domain;
    socketChannel().setTimings(100ms, 50ms, 50ms);
    QSignalSpy pings(&socketChannel(), &PushChannel::pingSent);

    // A channel replaced before it opened leaves nothing behind.
    startSocket();
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);
    QTest::qWait(150);
    QCOMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);

    stopSocket();
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(domain), 0);
    pings.clear();
    QTest::qWait(400);
    QCOMPARE(m_service->service().pushHub().authenticatedCount(domain), 0);
    QCOMPARE(pings.size(), 0);
    QCOMPARE(socketChannel().state().value(), PushChannel::State::closed);

    // Stopped before it connected: it never connects.
    startSocket();
    stopSocket();
    QTest::qWait(300);
    QCOMPARE(m_service->service().pushHub().authenticatedCount(domain), 0);

    // Nobody signed in: a channel that ends stays closed.
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);
    setSessionToken(QString());
    m_service.reset();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::closed);
}

void TestServerPush::channelRefusedForItsCompanyWaitsCrowded()
{
    m_service = std::make_unique<TestService>([](Config &config) { config.maxPushSocketsPerCompany = 1; });
    signIn();
    const QString domain = m_service->company().domain;
    // Another program of the company holds the one push socket the company may have.
    auto other = std::make_unique<TestSocket>(m_service->url());
    QVERIFY(other->authenticate(m_service->token()));
    socketChannel().setTimings(PushChannel::kPingInterval, 50ms, 100ms);
    QList<PushChannel::State> seen;
    QObject watching;
    socketChannel().state().listen(&watching, [&seen](PushChannel::State state) { seen << state; });
    startSocket();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::crowded);
    QCOMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);
    // Its tries open the socket, which the service then closes: never taken, never connected (the
    // offline mark would come and go with each).
    QTest::qWait(300);
    QVERIFY(!seen.contains(PushChannel::State::connected));
    // It goes on trying, and is taken once the place is free.
    other.reset();
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QTest::qWait(300); // longer than its waits between tries: it was not refused again
    QCOMPARE(socketChannel().state().value(), PushChannel::State::connected);
    QCOMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);
}

void TestServerPush::heldFramesWaitForRelease()
{
    useService();
    const QString domain = m_service->company().domain;
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);
    socketChannel().holdFrames(true);

    const QString id = writeEmployee(m_service->url(), m_service->token(), "Bekleyen");
    QTRY_COMPARE(socketChannel().heldFrames().filter("\"employees/").size(), 1);
    QCOMPARE(employeeList().size(), 0);
    socketChannel().releaseHeldFrames();
    QCOMPARE(socketChannel().heldFrames().size(), 0);
    QVERIFY(employeeListed(id));

    // A day's timesheet entries for two employees arrive in one frame.
    for (const char *id : {"employees/e1", "employees/e2", "accounts/claims"})
        m_service->seed(domain, {{"_id", id}, {"_key", QString::fromLatin1(id).section('/', 1)}});
    TestClient writer(m_service->url(), m_service->token());
    const TestClient::Reply reply = writer.run(
        "record.new",
        {{"collection", "ledger"},
         {"record",
          QJsonObject{{"_to", "accounts/claims"}, {"currency", "TRY"}, {"tags", QJsonArray{"tallet"}}}},
         {"date", QJsonArray{qint64(1781092800000)}},
         {"_employees",
          QJsonArray{QJsonObject{{"_from", "employees/e1"}, {"hourly_wage", 100}, {"value", 800}},
                     QJsonObject{{"_from", "employees/e2"}, {"hourly_wage", 120}, {"value", 960}}}}});
    QVERIFY2(reply.errorCode().isEmpty(), reply.body.constData());
    // The write also pushes the balances it changed; the entries themselves come in one frame.
    QTRY_VERIFY(std::any_of(socketChannel().heldFrames().begin(), socketChannel().heldFrames().end(),
                            [](const QString &frame) { return frame.contains("ledger/"); }));
    QTest::qWait(100);
    const QStringList ledgerFrames = socketChannel().heldFrames().filter("\"ledger/");
    QCOMPARE(ledgerFrames.size(), 1);
    QCOMPARE(QJsonDocument::fromJson(ledgerFrames.first().toUtf8()).array().at(1).toArray().size(), 2);
    HeardChanges<LedgerModel> heard(ledgerChanges());
    socketChannel().holdFrames(false);
    // Released together: one notice with both entries.
    QCOMPARE(heard.notices(), 1);
    QCOMPARE(heard.records().size(), 2);
}
