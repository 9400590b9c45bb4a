// Another company's one-entry write on SQLite, where every company's writes take turns on one
// writer: quiet, and while one company writes a ledger entry on each of Months dates, every date
// in a month of its own, in a loop. Side by side in one run, with how long one such heavy write
// takes alone. Aim: the other company's median write under 0.5 s during the loop.

#include "bench_timing.h"
#include "request_loop.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <QCoreApplication>
#include <QDate>
#include <QTimeZone>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTest>
#include <vector>

namespace {

constexpr int Samples = 15;
constexpr qint64 MeasureMs = 15000;
constexpr qint64 PaceMs = 300;

// A payment between the company's two accounts with an entry on each of dates.
QJsonObject payment(const QJsonArray &dates)
{
    return {{"collection", "ledger"},
            {"record", QJsonObject{{"_from", "accounts/main"},
                                   {"_to", "accounts/bank"},
                                   {"value", 12.5},
                                   {"currency", "TRY"},
                                   {"tags", QJsonArray{"payment"}}}},
            {"date", dates}};
}

// Write n of the heavy company: one date in each of months months from 1900 on (the n-th minute of
// the month's first day, so that every write adds new entries).
QJsonObject heavyWrite(int months, int n)
{
    QJsonArray dates;
    const QDate first(1900, 1, 1);
    for (int month = 0; month < months; ++month)
        dates.append(first.addMonths(month).startOfDay(QTimeZone::utc()).toMSecsSinceEpoch() +
                     qint64(n) * 60000);
    return {{"action", "record.new"}, {"data", payment(dates)}};
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QLoggingCategory::setFilterRules(QStringLiteral("corvana.*.info=false"));
    const int months = argc > 1 ? QByteArray(argv[1]).toInt() : 3600;
    TestService service([](Config &config) { config.userRequestsPerMinute = 1000000; });
    const TestService::Company heavy = service.company();
    const TestService::Company other = service.createCompany(QStringLiteral("Başka İnşaat"));
    for (const QString &domain : {heavy.domain, other.domain}) {
        for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
            service.seed(domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
    }
    TestClient measured(service.url(), other.token);
    int written = 0;
    const auto oneWrite = [&] {
        const TestClient::Reply reply =
            measured.run("record.new", payment({qint64(1767225600000) + qint64(++written) * 60000}));
        if (!reply.errorCode().isEmpty())
            qFatal("a measured write failed: %s", reply.body.constData());
    };
    const double quietMs = medianOver(Samples, 2000, oneWrite);

    TestClient heavyClient(service.url(), heavy.token);
    QElapsedTimer alone;
    alone.start();
    const TestClient::Reply first =
        heavyClient.run("record.new", heavyWrite(months, 0).value("data").toObject());
    const qint64 aloneMs = alone.elapsed();

    // One write every PaceMs, so that the writes fall anywhere in the heavy ones (writes sent back
    // to back would mostly follow each other between two heavy ones).
    RequestLoop loop(service.url(), heavy.token, [months](int n) { return heavyWrite(months, n + 1); });
    loop.start();
    std::vector<double> loaded;
    QElapsedTimer running;
    running.start();
    while (int(loaded.size()) < Samples || running.elapsed() < MeasureMs) {
        QElapsedTimer timer;
        timer.start();
        oneWrite();
        loaded.push_back(timer.nsecsElapsed() / 1e6);
        QTest::qWait(int(std::max<qint64>(0, PaceMs - timer.elapsed())));
    }
    loop.stop();
    std::sort(loaded.begin(), loaded.end());
    const double loadedMs = loaded[loaded.size() / 2];

    std::printf("SQLite, one writer; the heavy company writes %d dates, each in a month of its own\n",
                months);
    std::printf("  one heavy write alone:                      %8lld ms (%s)\n", aloneMs,
                first.errorCode().isEmpty() ? "stored" : qPrintable(first.errorCode()));
    std::printf("  another company's one-entry write, quiet:    %8.1f ms (median)\n", quietMs);
    std::printf("  the same during the heavy writes' loop:      %8.1f ms (median, max %.0f; aim < 500)\n",
                loadedMs, loaded.back());
    std::printf("  heavy writes answered during it:             %8d (%d refused)\n", loop.done(),
                loop.refused());
    return 0;
}
