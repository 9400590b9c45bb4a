#include "test_server_push.h"

#include "delaying_proxy.h"
#include "test_service.h"

#include "push/push_hub.h"

#include "server/push_channel.h"
#include "server/server.h"

#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <array>

using namespace std::chrono_literals;

namespace {

using WhenAway = DelayingProxy::WhenServiceAway;

// Long enough that a channel back in time was brought back by the service's answer, not by its own
// attempt.
constexpr auto kOwnAttemptAway = 600s;
constexpr int kBackWithinMs = 30000;

} // namespace

// The program reaches the service through a gateway (the proxy) from here on.
void TestServerPush::useGateway(DelayingProxy::WhenServiceAway whenAway)
{
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    m_proxy->setWhenServiceAway(whenAway);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
}

void TestServerPush::channelBackBehindAGateway_data()
{
    QTest::addColumn<int>("whenAway");
    QTest::newRow("502, connection kept") << int(WhenAway::badGateway);
    QTest::newRow("503, connection kept") << int(WhenAway::unavailable);
    QTest::newRow("connection closed unanswered") << int(WhenAway::closeUpgrades);
    QTest::newRow("upgrade never answered") << int(WhenAway::silent);
}

// The service stops behind a gateway, and the channel's attempts meet the gateway's answer (or
// none at all) while it is away; its own next attempt is then ten minutes off. The service's return
// brings the channel back anyway: its question to the service, answered, opens it, and an attempt
// that waits for an answer the gateway never gives is given up.
void TestServerPush::channelBackBehindAGateway()
{
    QFETCH(int, whenAway);
    useRestartableService();
    const TestService::Company company = m_service->company();
    useGateway(WhenAway(whenAway));
    socketChannel().setTimings(PushChannel::kPingInterval, 50ms, 50ms);
    socketChannel().setProbeInterval(100ms);
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);
    QStringList states;
    QObject watching;
    // An attempt on its way to a service that answers is not away.
    socketChannel().state().listen(&watching, [&states](PushChannel::State state) {
        if (state != PushChannel::State::connecting)
            states << (state == PushChannel::State::connected ? "connected" : "away");
    });

    const int upgrades = m_proxy->upgradeCount();
    m_service.reset();
    // Attempts of the channel reach the gateway while the service is away (one waits for good when
    // the gateway never answers).
    QTRY_VERIFY(m_proxy->upgradeCount() >= upgrades + (whenAway == int(WhenAway::silent) ? 1 : 3));
    socketChannel().setTimings(PushChannel::kPingInterval, kOwnAttemptAway, kOwnAttemptAway);
    QTRY_COMPARE(m_proxy->openUpgrades(), whenAway == int(WhenAway::silent) ? 1 : 0);

    startServiceAgain();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, kBackWithinMs);
    QCOMPARE(states, (QStringList{"away", "connected"}));
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(company.domain), 1);
    // The attempt the gateway held is given up: the open channel is the only connection.
    QTRY_COMPARE(m_proxy->openUpgrades(), 1);
}

// Random steps of the service going away and coming back behind a gateway that answers 502 or 503,
// closes the upgrade, never answers, or is not there at all (connections refused), with the
// program's requests and pauses between, and the channel's own delays short or ten minutes long.
// After every step: while the service is there the channel is open, once, within kBackWithinMs;
// while it is away the channel waits to reconnect, with at most one attempt open at the gateway.
// CORVANA_CHANNEL_SEED replays a run, CORVANA_CHANNEL_STEPS sets its length.
void TestServerPush::channelFollowsTheServiceAtRandom()
{
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_CHANNEL_SEED")
                             ? quint32(qEnvironmentVariableIntValue("CORVANA_CHANNEL_SEED"))
                             : QRandomGenerator::global()->generate();
    const int steps = qEnvironmentVariableIsSet("CORVANA_CHANNEL_STEPS")
                          ? qEnvironmentVariableIntValue("CORVANA_CHANNEL_STEPS")
                          : 12;
    qInfo("CORVANA_CHANNEL_SEED=%u CORVANA_CHANNEL_STEPS=%d", seed, steps);
    QRandomGenerator random(seed);

    useRestartableService();
    const QString domain = m_service->company().domain;
    useGateway(WhenAway::closeUpgrades);
    socketChannel().setProbeInterval(100ms);
    startSocket();
    QTRY_COMPARE(m_service->service().pushHub().authenticatedCount(domain), 1);

    const QList<WhenAway> answers{WhenAway::badGateway, WhenAway::unavailable, WhenAway::closeUpgrades,
                                  WhenAway::silent};
    QObject context;
    for (int step = 0; step < steps; ++step) {
        const std::chrono::milliseconds delay =
            std::array<std::chrono::milliseconds, 3>{50ms, 300ms, kOwnAttemptAway}[random.bounded(3)];
        socketChannel().setTimings(PushChannel::kPingInterval, delay, delay);
        QString what;
        switch (random.bounded(4)) {
        case 0: // the service goes away (or stays away) and the gateway answers in another way
        {
            const bool refused = random.bounded(5) == 0;
            const WhenAway answer = answers[random.bounded(int(answers.size()))];
            m_proxy->setWhenServiceAway(answer);
            m_proxy->setListening(!refused);
            m_service.reset();
            what = refused ? QStringLiteral("away, nobody at the address")
                           : QStringLiteral("away, the gateway answering %1").arg(int(answer));
            break;
        }
        case 1:
            if (!m_service)
                startServiceAgain();
            m_proxy->setListening(true);
            what = QStringLiteral("back");
            break;
        case 2:
            server().run(&context, QStringLiteral("kv.public"), {{"key", "cv_versions"}},
                         [](const RunResult &) {});
            what = QStringLiteral("a request");
            break;
        default:
            what = QStringLiteral("a pause");
            QTest::qWait(random.bounded(1500));
        }
        const QByteArray where = QStringLiteral("step %1 (%2, delays %3 ms), seed %4")
                                     .arg(step)
                                     .arg(what)
                                     .arg(delay.count())
                                     .arg(seed)
                                     .toUtf8();
        if (m_service) {
            QTRY_VERIFY2_WITH_TIMEOUT(socketChannel().state().value() == PushChannel::State::connected,
                                      where.constData(), kBackWithinMs);
            QTRY_VERIFY2(m_service->service().pushHub().authenticatedCount(domain) == 1, where.constData());
            QTRY_VERIFY2(m_proxy->openUpgrades() == 1, where.constData());
        } else {
            QTRY_VERIFY2(socketChannel().state().value() == PushChannel::State::reconnecting,
                         where.constData());
            QTRY_VERIFY2(m_proxy->openUpgrades() <= 1, where.constData());
        }
    }
}

void TestServerPush::slowUpgradeStillConnects_data()
{
    QTest::addColumn<int>("lateMs");
    QTest::newRow("upgrade answered 12 s late") << 12000;
    QTest::newRow("upgrade answered 15 s late") << 15000;
}

// Every request is answered at once, but the gateway passes each upgrade on seconds late: the
// channel waits for it, connects with its first attempt, and is never shown offline meanwhile.
void TestServerPush::slowUpgradeStillConnects()
{
    QFETCH(int, lateMs);
    useService();
    useGateway(WhenAway::closeUpgrades);
    m_proxy->setUpgradeDelay(std::chrono::milliseconds(lateMs));
    QList<PushChannel::State> states;
    QObject watching;
    socketChannel().state().listen(&watching, [&states](PushChannel::State state) { states << state; });
    // The program goes on loading while the channel waits.
    QTimer loads;
    connect(&loads, &QTimer::timeout, &watching, [&watching] {
        server().run(&watching, QStringLiteral("kv.public"), {}, [](const RunResult &) {});
    });
    loads.start(500);
    startSocket();
    QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, lateMs + 20000);
    QCOMPARE(states,
             (QList<PushChannel::State>{PushChannel::State::connecting, PushChannel::State::connected}));
    QCOMPARE(m_proxy->upgradeCount(), 1);
    QVERIFY(m_notifier.errors.isEmpty());
}
