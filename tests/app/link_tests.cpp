#include "test_app.h"

#include "delaying_proxy.h"
#include "english_tables.h"
#include "program_state.h"
#include "records/employee_model.h"
#include "screen_capture.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "shell/controls/toast_layer.h"
#include "sign_in_stand_in.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"
#include "utils/global_state.h"

#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <deque>

using namespace std::chrono_literals;

namespace {

using Fault = DelayingProxy::Fault;

const QString kOfflineTitle = QStringLiteral("Çevrimdışı");

QList<ToastCard *> linkToasts(QWidget *host)
{
    return ToastLayer::forHost(host)->toasts();
}

// The program signed in as the service's manager, behind a gateway, with its channel open and its
// lists loaded, as after a sign-in.
struct LinkRig
{
    TestService &service;
    DelayingProxy proxy{service.url()};
    QObject lists;

    explicit LinkRig(TestService &target) : service(target)
    {
        resetProgramState();
        QString error;
        Server::setServiceAddress(*ServiceAddress::fromUrl(proxy.url(), &error));
        setSessionToken(QString::fromLatin1(service.token()));
        setCurrentUserId(service.company().userId);
        currentUserData().replaceAll(service.company().login);
        socketChannel().setTimings(PushChannel::kPingInterval, 100ms, 500ms);
        socketChannel().setProbeInterval(100ms);
        startSocket();
        bool loaded = false;
        socketChannel().loadLists(&lists, {}, [&loaded] { loaded = true; });
        QTest::qWaitFor([&loaded] { return loaded; }, 20000);
    }

    ~LinkRig()
    {
        stopSocket();
        socketChannel().setTimings(PushChannel::kPingInterval, PushChannel::kFirstReconnectDelay,
                                   PushChannel::kLongestReconnectDelay);
        socketChannel().setProbeInterval(PushChannel::kProbeInterval);
        Server::setPhaseTimeout(Server::kPhaseTimeout);
        setSessionToken(QString());
    }

    // The employees' names as the service has them, asked of it directly.
    QStringList serviceNames()
    {
        QNetworkAccessManager manager;
        QNetworkRequest request(QUrl(service.url().toString() + QStringLiteral("/run")));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        request.setRawHeader("Authorization", service.token());
        const QJsonObject envelope{{"action", "collection.list"},
                                   {"data", QJsonObject{{"collection", "employees"}}}};
        QNetworkReply *reply = manager.post(request, QJsonDocument(envelope).toJson(QJsonDocument::Compact));
        QEventLoop loop;
        QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
        loop.exec();
        QStringList names;
        const QJsonObject page = QJsonDocument::fromJson(reply->readAll()).object();
        for (const QJsonValue &record : page.value("result").toArray())
            names << record.toObject().value("name").toString();
        reply->deleteLater();
        names.sort();
        return names;
    }

    // The employees' names as the program's list has them.
    static QStringList programNames()
    {
        QStringList names;
        for (const auto &employee : employeeList().value())
            names << employee->name.value_or(QString());
        names.sort();
        return names;
    }
};

} // namespace

void TestApp::offlineToastGoesByItself_data()
{
    QTest::addColumn<int>("fault");
    QTest::newRow("503 with an HTML page") << int(Fault::unavailablePage);
    QTest::newRow("cut before the answer") << int(Fault::cutBefore);
    QTest::newRow("answer never comes") << int(Fault::silent);
    QTest::newRow("504 with an HTML page") << int(Fault::gatewayTimeoutPage);
}

// Loads meet the gateway's fault while the channel stays open: one "Çevrimdışı" toast, whichever way
// and however often they fail, and it goes by itself once the service answers again.
void TestApp::offlineToastGoesByItself()
{
    QFETCH(int, fault);
    Corvana *root = openRoot();
    QVERIFY(root);
    LinkRig rig(*m_service);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    Server::setPhaseTimeout(400ms);
    // Every request meets it, the program's question whether the service answers too.
    rig.proxy.setFault(QString(), Fault(fault));
    QObject page;
    for (int load = 0; load < 3; ++load)
        server().getList.run(
            &page, [] {}, [](const QJsonArray &) {}, {{"collection", "employees"}});
    QTRY_VERIFY(rig.proxy.faultCount() >= 3);
    QTRY_COMPARE(linkToasts(root).size(), 1);
    QTest::qWait(600);
    QCOMPARE(linkToasts(root).size(), 1);
    QCOMPARE(linkToasts(root).first()->title(), kOfflineTitle);
    QVERIFY(!linkToasts(root).first()->message().contains(QLatin1String("html")));

    rig.proxy.setFault(QString(), Fault::none);
    QTRY_VERIFY(linkToasts(root).isEmpty());
}

// Random steps of a gateway that answers 502, 503 or 504, cuts connections before or after passing
// a request on, holds answers for good or delays them, of the service restarting, and of pauses,
// while writes are sent (and sent again from the same form when their answer was lost) and the
// program's lists are open. After every step: only "Çevrimdışı" toasts; once the gateway passes
// again and the service answers, no toast within a few seconds, the program's list equals the
// service's within 2 s, and no write is stored twice. CORVANA_LINK_SEED replays a run,
// CORVANA_LINK_STEPS sets its length.
void TestApp::linkFollowsRandomFaults()
{
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_LINK_SEED")
                             ? quint32(qEnvironmentVariableIntValue("CORVANA_LINK_SEED"))
                             : QRandomGenerator::global()->generate();
    const int steps = qEnvironmentVariableIsSet("CORVANA_LINK_STEPS")
                          ? qEnvironmentVariableIntValue("CORVANA_LINK_STEPS")
                          : 14;
    qInfo("CORVANA_LINK_SEED=%u CORVANA_LINK_STEPS=%d", seed, steps);
    QRandomGenerator random(seed);

    Corvana *root = openRoot();
    QVERIFY(root);
    LinkRig rig(*m_service);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    Server::setPhaseTimeout(400ms);

    // Each form sends one employee until an answer comes; it is sent again after a lost one.
    struct Form
    {
        std::unique_ptr<QObject> context = std::make_unique<QObject>();
        QString name;
        bool answered = false;
        bool sending = false;
    };
    std::deque<Form> forms;
    const auto send = [](Form &form) {
        form.sending = true;
        const QJsonObject data{
            {"collection", "employees"},
            {"record", QJsonObject{{"name", form.name}, {"hourly", 0}, {"archived", false}}}};
        server().recordData.run(
            form.context.get(), [&form] { form.sending = false; },
            [&form](const QJsonObject &) {
                form.sending = false;
                form.answered = true;
            },
            data);
    };
    const QList<Fault> faults{Fault::unavailablePage, Fault::badGateway, Fault::gatewayTimeoutPage,
                              Fault::cutBefore,       Fault::cutAfter,   Fault::silent};
    const auto checkToasts = [&](const char *when) {
        for (ToastCard *toast : linkToasts(root))
            QVERIFY2(toast->title() == kOfflineTitle,
                     qPrintable(QStringLiteral("%1: %2 %3 (seed %4)")
                                    .arg(when, toast->title(), toast->message())
                                    .arg(seed)));
    };

    // The gateway passes again: the lost writes are sent again from their forms, and the program
    // settles on the service's records.
    const auto settle = [&] {
        qInfo("the gateway passes again");
        rig.proxy.setFault(QString(), Fault::none);
        QTRY_VERIFY_WITH_TIMEOUT(
            std::none_of(forms.begin(), forms.end(), [](const Form &f) { return f.sending; }), 10000);
        for (Form &form : forms) {
            if (!form.answered)
                send(form);
        }
        QTRY_VERIFY_WITH_TIMEOUT(
            std::all_of(forms.begin(), forms.end(), [](const Form &f) { return f.answered; }), 15000);
        QTRY_COMPARE_WITH_TIMEOUT(socketChannel().state().value(), PushChannel::State::connected, 15000);
        QTRY_VERIFY_WITH_TIMEOUT(linkToasts(root).isEmpty(), 5000);
        const QStringList names = rig.serviceNames();
        QCOMPARE(QSet<QString>(names.begin(), names.end()).size(), names.size());
        QCOMPARE(names.size(), int(forms.size()));
        QTRY_COMPARE_WITH_TIMEOUT(LinkRig::programNames(), names, 2000);
    };

    for (int step = 0; step < steps; ++step) {
        QString what;
        switch (random.bounded(5)) {
        case 0: {
            const Fault fault = faults[random.bounded(int(faults.size()))];
            rig.proxy.setFault(QString(), fault);
            what = QStringLiteral("fault %1").arg(int(fault));
            break;
        }
        case 1:
            rig.proxy.setFault(QString(), Fault::none);
            rig.proxy.delayAction(QStringLiteral("record.new"),
                                  std::chrono::milliseconds(random.bounded(300)));
            what = QStringLiteral("passes, writes delayed");
            break;
        case 2:
            m_service->restart();
            what = QStringLiteral("service restarted");
            break;
        default: {
            forms.push_back({});
            forms.back().name = QStringLiteral("Usta %1").arg(forms.size());
            send(forms.back());
            // Another form sent again, if its answer was lost.
            for (Form &form : forms) {
                if (!form.answered && !form.sending) {
                    send(form);
                    break;
                }
            }
            what = QStringLiteral("writes sent");
            break;
        }
        }
        qInfo("step %d: %s", step, qPrintable(what));
        QTest::qWait(int(random.bounded(600)));
        checkToasts("during faults");
        if (QTest::currentTestFailed())
            return;

        if (random.bounded(3) == 0)
            settle();
        if (QTest::currentTestFailed())
            return;
    }
    settle();
}

void TestApp::offlineToastsScreenshot_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<bool>("dark");
    QTest::newRow("Turkish, light") << QStringLiteral("tr_TR") << false;
    QTest::newRow("Turkish, dark") << QStringLiteral("tr_TR") << true;
    QTest::newRow("English, light") << QStringLiteral("en_US") << false;
    QTest::newRow("English, dark") << QStringLiteral("en_US") << true;
}

// The toasts of a service out of reach and of a write whose answer was lost, as a person sees them.
void TestApp::offlineToastsScreenshot()
{
    QFETCH(QString, language);
    QFETCH(bool, dark);
    Corvana *root = openRoot();
    QVERIFY(root);
    root->setGeometry(0, 0, 1280, 720);
    QTRY_VERIFY(qobject_cast<SignInStandIn *>(root->currentScreen()));
    std::optional<EnglishTables> english;
    if (language == u"en_US")
        english.emplace();
    settings().setIsDarkMode(dark);
    LinkRig rig(*m_service);
    QTRY_COMPARE(socketChannel().state().value(), PushChannel::State::connected);
    rig.proxy.setFault(QString(), Fault::cutAfter);
    QObject form;
    server().run(&form, QStringLiteral("collection.list"), {{"collection", "employees"}},
                 [](const RunResult &) {});
    server().run(&form, QStringLiteral("record.new"),
                 {{"collection", "employees"}, {"record", QJsonObject{{"name", "Ali"}}}},
                 [](const RunResult &) {});
    QTRY_COMPARE(linkToasts(root).size(), 2);
    for (ToastCard *toast : linkToasts(root)) {
        QVERIFY(QTest::qWaitForWindowExposed(toast));
        QCOMPARE(toast->title(), AppLocale().getLang(kOfflineTitle, QStringLiteral("L831")));
    }
    QTest::qWait(300);
    screenArea(root->geometry(),
               QStringLiteral("offline_toasts_%1_%2.png").arg(language, dark ? "dark" : "light"));
}
