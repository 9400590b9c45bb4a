#pragma once

// Another company's one-entry write while one company writes a ledger entry on each of `months`
// dates, every date in a month of its own (from 1900 on), in a loop: on SQLite every company's
// writes take turns on one writer. Used by writer_turns_bench (SQLite alone, quickly) and by
// ledger_write_bench's upgrade scenario (beside the upgrade's figures, on both stores).

#include "request_loop.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <functional>
#include <QDate>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>
#include <QTimeZone>
#include <vector>

namespace WriterTurns {

struct Figures
{
    qint64 heavyAloneMs = 0; // one heavy write, alone
    QString heavyAlone;      // how it was answered: "stored" or its error code
    double quietMs = 0;      // the other company's median write, alone
    double loadedMs = 0;     // the same during the heavy writes' loop
    double loadedMaxMs = 0;
    int heavyDone = 0; // heavy writes answered during the loop
    int heavyRefused = 0;
};

// A payment between the company's two accounts with an entry on each of dates.
inline QJsonObject payment(const QJsonArray &dates)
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
inline QJsonObject heavyWrite(int months, int n)
{
    QJsonArray dates;
    const QDate first(1900, 1, 1);
    for (int month = 0; month < months; ++month)
        dates.append(first.addMonths(month).startOfDay(QTimeZone::utc()).toMSecsSinceEpoch() +
                     qint64(n) * 60000);
    return {{"action", "record.new"}, {"data", payment(dates)}};
}

// Runs the loop for at least measureMs on a service of its own, stored as `store` sets.
inline Figures measure(const std::function<void(Config &)> &store, int months = 3600,
                       qint64 measureMs = 15000)
{
    constexpr int Samples = 15;
    // One measured write every PaceMs, so that they fall anywhere in the heavy ones (writes sent
    // back to back would mostly follow each other between two heavy ones).
    constexpr qint64 PaceMs = 300;
    TestService service([&store](Config &config) {
        store(config);
        config.userRequestsPerMinute = 1000000;
    });
    const TestService::Company heavy = service.company();
    const TestService::Company other = service.createCompany(QStringLiteral("Başka İnşaat"));
    for (const QString &domain : {heavy.domain, other.domain}) {
        for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
            service.seed(domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
    }
    Figures figures;
    TestClient measured(service.url(), other.token);
    int written = 0;
    const auto oneWrite = [&] {
        const TestClient::Reply reply =
            measured.run("record.new", payment({qint64(1767225600000) + qint64(++written) * 60000}));
        if (!reply.errorCode().isEmpty())
            qFatal("a measured write failed: %s", reply.body.constData());
    };
    std::vector<double> quiet;
    QElapsedTimer quietFor;
    quietFor.start();
    while (int(quiet.size()) < Samples || quietFor.elapsed() < 2000) {
        QElapsedTimer timer;
        timer.start();
        oneWrite();
        quiet.push_back(timer.nsecsElapsed() / 1e6);
    }
    std::sort(quiet.begin(), quiet.end());
    figures.quietMs = quiet[quiet.size() / 2];

    TestClient heavyClient(service.url(), heavy.token);
    QElapsedTimer alone;
    alone.start();
    const TestClient::Reply first =
        heavyClient.run("record.new", heavyWrite(months, 0).value("data").toObject());
    figures.heavyAloneMs = alone.elapsed();
    figures.heavyAlone = first.errorCode().isEmpty() ? QStringLiteral("stored") : first.errorCode();

    RequestLoop loop(service.url(), heavy.token, [months](int n) { return heavyWrite(months, n + 1); });
    loop.start();
    std::vector<double> loaded;
    QElapsedTimer running;
    running.start();
    while (int(loaded.size()) < Samples || running.elapsed() < measureMs) {
        QElapsedTimer timer;
        timer.start();
        oneWrite();
        loaded.push_back(timer.nsecsElapsed() / 1e6);
        QTest::qWait(int(std::max<qint64>(0, PaceMs - timer.elapsed())));
    }
    loop.stop();
    // The heavy write still running is answered before the service ends.
    while (loop.running())
        QTest::qWait(10);
    std::sort(loaded.begin(), loaded.end());
    figures.loadedMs = loaded[loaded.size() / 2];
    figures.loadedMaxMs = loaded.back();
    figures.heavyDone = loop.done();
    figures.heavyRefused = loop.refused();
    return figures;
}

} // namespace WriterTurns
