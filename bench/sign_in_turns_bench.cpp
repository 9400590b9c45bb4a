// Sign-ins on the password workers at the real hash cost, over loopback addresses:
// (a) another company's manager signing in, quiet and while a stranger signs its own 32 sub-users in
//     with their right passwords, 192 requests in flight from 64 addresses and 384 from 128: the
//     manager's median (and 90th percentile) sign-in, to be under 2 s;
// (b) eight sign-ins at once from eight new addresses, for sub-users that exist and for ones that do
//     not (wrong passwords both): the slowest answer of each batch, which should not tell them apart;
// (c) the manager signing in from a new place and returning with the proof of the last sign-in
//     (median and 90th percentile), while strangers from 64 and 192 addresses type a new unknown
//     e-mail address each time, each address as good as new at every request (as 1,200 addresses
//     sending one a minute would be);
// (d) ten managers each returning once with the proof of an earlier sign-in (median and 90th
//     percentile) while a stranger signs the managers of K = 1, 16 and 64 companies of his own in
//     from 64 addresses, again and again, right passwords with their proofs.
// The flood's client runs on a thread of its own, so that what it spends is not the service's.

#include "registered_company.h"
#include "request_flood.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QLoggingCategory>
#include <QSet>
#include <QThread>
#include <QTimer>

namespace {

constexpr int SubUsers = 32;
constexpr int SignIns = 10;
constexpr int Batches = 5;
const QString SubUserPassword = QStringLiteral("kullanici-parola");

// The in-process service answers on this thread's event loop: waits by turning it.
void turnEventLoop(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QString subUser(int n)
{
    return QStringLiteral("kullanici-%1@example.com").arg(n);
}

// A service at the real hash cost with the stranger's company (its sub-users made) and another
// company's manager.
struct Setting
{
    TestService service;
    RegisteredCompany stranger;
    RegisteredCompany other;

    // failedWindow: how long an address's failed sign-ins count.
    explicit Setting(std::chrono::milliseconds failedWindow = std::chrono::minutes(1))
        : service([failedWindow](Config &config) {
              config.outbox = true;
              config.passwordHashPasses = Config().passwordHashPasses;
              config.passwordHashMemory = Config().passwordHashMemory;
              config.publicRequestsPerMinute = 1000000;
              config.accounts.signInFailures = 1000;
              config.accounts.signInWindow = failedWindow;
              config.accounts.slowDownAfter = 1000;
              config.accounts.messagesPerClient = 1000;
          })
    {
        const auto registered = RegisteredCompany::create(service, "yabanci@example.com", "+905551234567");
        const auto bystander = RegisteredCompany::create(service, "mudur@example.com", "+905557654321");
        if (!registered || !bystander)
            qFatal("registration failed");
        stranger = *registered;
        other = *bystander;
        TestClient client(service.url(), stranger.token);
        for (int n = 0; n < SubUsers; ++n) {
            if (!client
                     .run("record.new", recordNewData("login", {{"user", subUser(n)},
                                                                {"password", SubUserPassword},
                                                                {"roles", QJsonArray{"user"}}}))
                     .object()
                     .contains("_id"))
                qFatal("a sub-user could not be made");
        }
    }
};

// Runs a RequestFlood on a thread of its own; the answers are read through it.
class FloodThread
{
public:
    FloodThread(const QUrl &url, const QList<QHostAddress> &from, RequestFlood::NextRequest next)
    {
        m_context.moveToThread(&m_thread);
        m_thread.start();
        QMetaObject::invokeMethod(
            &m_context, [&] { m_flood = std::make_unique<RequestFlood>(url, from, std::move(next)); },
            Qt::BlockingQueuedConnection);
    }
    ~FloodThread()
    {
        QMetaObject::invokeMethod(
            &m_context, [&] { m_flood.reset(); }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QList<RequestFlood::Answer> answers()
    {
        QList<RequestFlood::Answer> answers;
        QMetaObject::invokeMethod(
            &m_context, [&] { answers = m_flood->answers(); }, Qt::BlockingQueuedConnection);
        return answers;
    }
    // Waits until count answers have come (the service answers meanwhile, on this thread).
    QList<RequestFlood::Answer> waitFor(qsizetype count)
    {
        for (;;) {
            const QList<RequestFlood::Answer> all = answers();
            if (all.size() >= count)
                return all;
            turnEventLoop(20);
        }
    }

private:
    QThread m_thread;
    QObject m_context;
    std::unique_ptr<RequestFlood> m_flood;
};

struct SignInFigures
{
    double median = 0;
    double p90 = 0;
};

SignInFigures figuresOf(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[times.size() * 9 / 10]};
}

// The manager's sign-in, SignIns times one after the other; with device, each with the proof of the
// one before.
SignInFigures managerSignIns(Setting &setting, QString device = {})
{
    TestClient manager(setting.service.url());
    std::vector<double> times;
    for (int i = 0; i < SignIns; ++i) {
        QJsonObject data{{"user", setting.other.email}, {"password", setting.other.password}};
        if (!device.isEmpty())
            data.insert("device", device);
        QElapsedTimer timer;
        timer.start();
        const QJsonObject reply = manager.run("domain.login", data).object();
        times.push_back(double(timer.elapsed()));
        if (!reply.contains("token"))
            qFatal("the manager's sign-in failed");
        if (!device.isEmpty())
            device = reply.value("device").toString();
    }
    return figuresOf(std::move(times));
}

// (a) with the stranger's right passwords from addresses × perAddress connections.
SignInFigures duringFlood(int addresses, int perAddress)
{
    Setting setting;
    QList<QHostAddress> from;
    for (int i = 0; i < perAddress; ++i)
        from << loopbackAddresses(addresses, 1);
    FloodThread flood(setting.service.url(), from, [&](int index, int n) {
        return RequestFlood::Request{QStringLiteral("sub-user"),
                                     QStringLiteral("domain.subuser.login"),
                                     {{"domain", setting.stranger.domain},
                                      {"user", subUser((index + n) % SubUsers)},
                                      {"password", SubUserPassword}}};
    });
    // Under way: the first answers have come, everything else is waiting.
    flood.waitFor(8);
    const SignInFigures figures = managerSignIns(setting);
    const QList<RequestFlood::Answer> answers = flood.answers();
    const qsizetype refused = std::count_if(answers.begin(), answers.end(),
                                            [](const RequestFlood::Answer &a) { return a.outcome != u"ok"; });
    std::printf("    (the stranger's sign-ins answered meanwhile: %lld, of which not signed in: %lld)\n",
                static_cast<long long>(answers.size()), static_cast<long long>(refused));
    return figures;
}

// (b) the slowest of eight sign-ins sent at once from eight new addresses, median over Batches.
double slowestOfEight(Setting &setting, bool known, int &subnet)
{
    std::vector<double> slowest;
    for (int batch = 0; batch < Batches; ++batch) {
        const int from = subnet++;
        QList<RequestFlood::Answer> answers;
        {
            FloodThread flood(setting.service.url(), loopbackAddresses(8, from), [&](int index, int) {
                const QString user =
                    known ? subUser(index) : QStringLiteral("kimse-%1-%2@example.com").arg(from).arg(index);
                return RequestFlood::Request{
                    QStringLiteral("guess"),
                    QStringLiteral("domain.subuser.login"),
                    {{"domain", setting.stranger.domain}, {"user", user}, {"password", "yanlis-parola"}}};
            });
            // Each address sends its next request as soon as it is answered: the first answers count.
            answers = flood.waitFor(8);
        }
        qint64 took = 0;
        QSet<int> seen;
        for (const RequestFlood::Answer &answer : std::as_const(answers)) {
            if (!seen.contains(answer.index)) {
                seen.insert(answer.index);
                took = std::max(took, answer.sentAtMs + answer.tookMs);
            }
        }
        if (seen.size() < 8)
            qFatal("an address was answered twice before another once");
        slowest.push_back(double(took));
        // The batch's last requests leave the workers before the next batch.
        turnEventLoop(3000);
    }
    std::sort(slowest.begin(), slowest.end());
    return slowest[slowest.size() / 2];
}

// (c) beside strangers typing new names from addresses × perAddress connections; proven: with the
// proof of a sign-in made before the flood.
SignInFigures amidNewNames(int addresses, int perAddress, bool proven)
{
    Setting setting(std::chrono::milliseconds(1));
    const QString device =
        proven
            ? TestClient(setting.service.url())
                  .run("domain.login", {{"user", setting.other.email}, {"password", setting.other.password}})
                  .object()
                  .value("device")
                  .toString()
            : QString();
    if (proven && device.isEmpty())
        qFatal("the service hands out no proof of a sign-in");
    QList<QHostAddress> from;
    for (int i = 0; i < perAddress; ++i)
        from << loopbackAddresses(addresses, 1);
    FloodThread flood(setting.service.url(), from, [](int index, int n) {
        return RequestFlood::Request{QStringLiteral("stranger"),
                                     QStringLiteral("domain.login"),
                                     {{"user", QStringLiteral("kimse-%1-%2@example.com").arg(index).arg(n)},
                                      {"password", "yanlis-parola"}}};
    });
    flood.waitFor(8);
    return managerSignIns(setting, device);
}

// A company's manager with the proof of a sign-in: the data of the next one. The registration's
// code goes through the outbox; each company has a phone number of its own (from serial).
QJsonObject provenManager(Setting &setting, const QString &email, int serial)
{
    const auto made =
        RegisteredCompany::create(setting.service, email, QStringLiteral("+90555%1").arg(3000000 + serial));
    if (!made)
        qFatal("registration failed");
    QJsonObject data{{"user", made->email}, {"password", made->password}};
    const QString device =
        TestClient(setting.service.url()).run("domain.login", data).object().value("device").toString();
    if (device.isEmpty())
        qFatal("the service hands out no proof of a sign-in");
    data.insert("device", device);
    return data;
}

// (d) SignIns managers of other companies, each returning once with the proof of its last sign-in,
// one after the other, while companies of a stranger's own (so many) sign in again and again with
// their proofs from 64 addresses.
SignInFigures besideOwnCompanies(int companies)
{
    Setting setting;
    std::vector<QJsonObject> owned;
    for (int k = 0; k < companies; ++k)
        owned.push_back(provenManager(setting, QStringLiteral("sirket-%1@example.com").arg(k), k));
    std::vector<QJsonObject> returning;
    for (int i = 0; i < SignIns; ++i)
        returning.push_back(provenManager(setting, QStringLiteral("mudur-%1@example.com").arg(i), 1000 + i));
    FloodThread flood(setting.service.url(), loopbackAddresses(64, 1), [&](int index, int n) {
        return RequestFlood::Request{QStringLiteral("own"), QStringLiteral("domain.login"),
                                     owned[size_t(index + n) % owned.size()]};
    });
    // Under way: each of the stranger's companies has signed in a few times.
    flood.waitFor(std::max(8, 3 * companies));
    TestClient client(setting.service.url());
    std::vector<double> times;
    int refused = 0;
    for (const QJsonObject &data : returning) {
        QElapsedTimer timer;
        timer.start();
        refused += client.run("domain.login", data).object().contains("token") ? 0 : 1;
        times.push_back(double(timer.elapsed()));
    }
    if (refused > 0)
        std::printf("    (%d of %d not signed in: \"busy\" at the request's deadline)\n", refused, SignIns);
    return figuresOf(std::move(times));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvana.*.info=false"));
    // A first argument names the parts to run ("d": only (d)); all of them without one.
    const QByteArray parts = argc > 1 ? QByteArray(argv[1]) : QByteArray("abcd");

    std::printf("sign-in turns (real hash cost, 2 password workers):\n");
    if (parts.contains('a')) {
        {
            Setting setting;
            const SignInFigures quiet = managerSignIns(setting);
            std::printf(
                "  (a) manager's sign-in, quiet:                       median %7.0f ms, p90 %7.0f ms\n",
                quiet.median, quiet.p90);
        }
        for (const auto &[addresses, perAddress] : {std::pair{64, 3}, std::pair{128, 3}}) {
            const SignInFigures flooded = duringFlood(addresses, perAddress);
            std::printf(
                "  (a) manager's sign-in, %3d in flight from %3d addresses: median %7.0f ms, p90 %7.0f ms\n",
                addresses * perAddress, addresses, flooded.median, flooded.p90);
        }
    }
    if (parts.contains('b')) {
        Setting setting;
        int subnet = 10;
        const double knownMs = slowestOfEight(setting, true, subnet);
        const double unknownMs = slowestOfEight(setting, false, subnet);
        std::printf("  (b) eight at once, slowest answer (median of %d):  known %7.0f ms, unknown %7.0f ms\n",
                    Batches, knownMs, unknownMs);
    }
    for (const auto &[addresses, perAddress] : {std::pair{64, 1}, std::pair{64, 3}}) {
        for (const bool proven : {false, true}) {
            if (!parts.contains('c'))
                break;
            const SignInFigures figures = amidNewNames(addresses, perAddress, proven);
            std::printf("  (c) manager %s, new names from %3d connections:  median %7.0f ms, p90 %7.0f ms\n",
                        proven ? "returning " : "new place ", addresses * perAddress, figures.median,
                        figures.p90);
        }
    }
    for (const int companies : {1, 16, 64}) {
        if (!parts.contains('d'))
            break;
        const SignInFigures figures = besideOwnCompanies(companies);
        std::printf("  (d) managers returning beside %2d proven companies:   median %7.0f ms, p90 %7.0f ms\n",
                    companies, figures.median, figures.p90);
        std::fflush(stdout);
    }
    return 0;
}
