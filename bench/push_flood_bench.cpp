// One company's push sockets sending small text frames without end and reading nothing of the
// answers, over loopback, and what that costs the service and the other companies:
//   (a) "ping", 3.2 million on each of one login's 8 sockets (or the first argument's count), for
//       90 s at most; the process's resident memory (the service's; the flooding clients hold a
//       buffer each) before, at its highest during the flood, at the flood's end, after the sockets
//       have closed, and after malloc_trim(0); beside them, the most the login held unsent in the
//       service's own count;
//   (b) the same with "channel_list", whose answers are not folded together: the backlog caps
//       close the sockets;
//   (c) another company listing every 0.2 s and writing every 2 s, quiet for 10 s and then beside
//       "ping" from 8 and from 32 sockets (four logins) of the first company for 20 s: the median,
//       90th percentile and slowest of its requests' times, and the memory the flood added.

#include "process_turns.h"
#include "push/push_hub.h"
#include "push_flooder.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <malloc.h>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLoggingCategory>

namespace {

constexpr int Sockets = 8;
constexpr qint64 MostMs = 90000;

// Turns the event loop (the service's) until done; gives up after the longest flood and then some.
void waitFor(const std::function<bool()> &done)
{
    if (!turnUntil(done, int(2 * MostMs)))
        qFatal("the sockets did not sign in or close");
}

// Starts a flood of payload from the sockets signed in with tokens once the hub counts them all.
std::unique_ptr<PushFlooder> startFlood(TestService &service, const QList<QByteArray> &tokens,
                                        const QByteArray &payload, qint64 perSocket)
{
    auto flood = std::make_unique<PushFlooder>(quint16(service.url().port()), tokens, payload, perSocket);
    const int count = int(tokens.size());
    waitFor([&] {
        return flood->ready() == count &&
               service.service().pushHub().authenticatedCount(service.company().domain) == count;
    });
    flood->start();
    return flood;
}

struct Result
{
    double before = 0, highest = 0, atEnd = 0, closed = 0, trimmed = 0;
    qint64 mostHeld = 0;
    qint64 frames = 0;
    int closedByService = 0;
    double seconds = 0;
};

Result flood(TestService &service, const QByteArray &payload, qint64 perSocket)
{
    const TestService::Company &company = service.company();
    const PushHub &hub = service.service().pushHub();
    Result result;
    std::unique_ptr<PushFlooder> flooder;
    result.before = residentMb();
    flooder = startFlood(service, QList<QByteArray>(Sockets, company.token), payload, perSocket);
    QElapsedTimer clock;
    clock.start();
    QElapsedTimer sample;
    sample.start();
    waitFor([&] {
        if (sample.elapsed() >= 200) {
            sample.restart();
            result.highest = std::max(result.highest, residentMb());
            result.mostHeld = std::max(result.mostHeld, hub.backlogBytes(company.domain, company.userId));
        }
        return flooder->finished() == Sockets || clock.elapsed() > MostMs;
    });
    result.seconds = clock.elapsed() / 1000.0;
    result.frames = flooder->frames();
    result.closedByService = Sockets - hub.authenticatedCount(company.domain);
    result.atEnd = residentMb();
    result.highest = std::max(result.highest, result.atEnd);
    flooder.reset();
    waitFor([&] { return hub.authenticatedCount(company.domain) == 0; });
    QElapsedTimer settle;
    settle.start();
    waitFor([&] { return settle.elapsed() > 1000; }); // the closed sockets are deleted later
    result.closed = residentMb();
    malloc_trim(0);
    result.trimmed = residentMb();
    return result;
}

void print(const char *what, const Result &r)
{
    std::printf("%s: %lld frames in %.1f s, %d of %d sockets closed by the service\n", what,
                static_cast<long long>(r.frames), r.seconds, r.closedByService, Sockets);
    std::printf(
        "  resident memory: before %.0f MB, highest %.0f MB, at the end %.0f MB, after close %.0f MB, "
        "after malloc_trim %.0f MB\n",
        r.before, r.highest, r.atEnd, r.closed, r.trimmed);
    std::printf("  the most the login held unsent (the service's count): %.1f MB\n", r.mostHeld / 1048576.0);
}

// The other company's requests for ms: a list every 200 ms and a write every 2 s; their times.
QList<qint64> otherCompanysRequests(TestService &service, const TestService::Company &other, qint64 ms)
{
    TestClient client(service.url(), other.token);
    QList<qint64> times;
    QElapsedTimer clock;
    clock.start();
    for (int n = 0; clock.elapsed() < ms; ++n) {
        const qint64 due = n * 200;
        while (clock.elapsed() < due)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QElapsedTimer took;
        took.start();
        if (n % 10 == 9)
            client.run("record.new", recordNewData("task", {{"name", QString::number(n)}}));
        else
            client.run("collection.list", {{"collection", "task"}});
        times << took.elapsed();
    }
    std::sort(times.begin(), times.end());
    return times;
}

void printTimes(const char *what, const QList<qint64> &times)
{
    const auto at = [&](double part) {
        return times.at(std::min<qsizetype>(times.size() - 1, qsizetype(part * times.size())));
    };
    std::printf("  %s: %lld requests, median %lld ms, p90 %lld ms, slowest %lld ms\n", what,
                static_cast<long long>(times.size()), static_cast<long long>(at(0.5)),
                static_cast<long long>(at(0.9)), static_cast<long long>(times.last()));
}

void besideTheFlood(int sockets)
{
    TestService service;
    const TestService::Company &flooding = service.company();
    QList<QByteArray> tokens;
    for (int login = 0; login < sockets / 8; ++login) {
        const QByteArray token = login == 0
                                     ? flooding.token
                                     : service.createUser(flooding.domain, {QStringLiteral("manager")}).token;
        tokens << QList<QByteArray>(8, token);
    }
    const TestService::Company other = service.createCompany(QStringLiteral("Komşu İnşaat"));
    std::printf("(c) another company beside \"ping\" from %d sockets of the first\n", sockets);
    printTimes("quiet", otherCompanysRequests(service, other, 10000));
    const double before = residentMb();
    std::unique_ptr<PushFlooder> flood =
        startFlood(service, tokens, "ping", std::numeric_limits<qint64>::max());
    const QList<qint64> beside = otherCompanysRequests(service, other, 20000);
    const double grown = residentMb() - before;
    const qint64 frames = flood->frames();
    flood.reset();
    printTimes("beside the flood", beside);
    std::printf("  %lld frames sent; the process's memory grew %.0f MB\n", static_cast<long long>(frames),
                grown);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvana.*.info=false"));
    const qint64 pings = argc > 1 ? QByteArray(argv[1]).toLongLong() : 3'200'000;
    {
        TestService service;
        print("(a) \"ping\" on 8 sockets of one login that read nothing", flood(service, "ping", pings));
    }
    {
        TestService service;
        print("(b) \"channel_list\" on 8 sockets of one login that read nothing",
              flood(service, "channel_list", pings / 4));
    }
    besideTheFlood(8);
    besideTheFlood(32);
    return 0;
}
