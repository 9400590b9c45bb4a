#pragma once

// One employee's daily entries of 1,000, 3,000 and 10,000 dates in one write (the largest the
// request limit allows), with the writer's days, as timesheet entries and as payments of the same
// shape, each on a service of its own: the time until the reply, and that of another company's
// one-entry write sent at the same moment. The one-timesheet-a-day rule should cost about a lookup
// per date: timesheet entries within a small multiple of the payments, the other company's write
// about as quick beside either. Used by ledger_write_bench.

#include "test_client.h"
#include "test_service.h"

#include <cstdio>
#include <functional>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPair>
#include <QTest>

namespace DayRuleWrites {

constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 FirstDay = 1735678800000; // 2025-01-01 00:00 in Istanbul

inline void seed(TestService &service, const QString &domain)
{
    for (const char *id : {"employees/ali", "accounts/claims", "accounts/main"})
        service.seed(domain, {{"_id", id}, {"_key", QString(id).section(u'/', 1)}, {"name", id}});
}

inline QJsonObject write(int dates, bool timesheet)
{
    QJsonArray days;
    QJsonArray at;
    for (int i = 0; i < dates; ++i) {
        const qint64 start = FirstDay + i * Day;
        at.append(start + 9 * 3600 * 1000);
        days.append(QJsonArray{start, start + Day});
    }
    const QJsonObject record{{"_from", "employees/ali"},
                             {"_to", timesheet ? "accounts/claims" : "accounts/main"},
                             {"currency", "TRY"},
                             {"value", 800},
                             {"tags", QJsonArray{timesheet ? "tallet" : "payment"}}};
    return {{"collection", "ledger"}, {"record", record}, {"date", at}, {"days", days}};
}

// The write and another company's one entry sent at once: the milliseconds until each reply.
inline QPair<double, double> timedBeside(TestService &service, const QJsonObject &data)
{
    const TestService::Company other = service.createCompany(QStringLiteral("Başka İnşaat"));
    seed(service, other.domain);
    QNetworkAccessManager network;
    const auto post = [&](const QByteArray &token, const QJsonObject &body) {
        QNetworkRequest request(service.url().resolved(QUrl(QStringLiteral("/run"))));
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        request.setRawHeader("Authorization", token);
        return network.post(request, envelope(QStringLiteral("record.new"), body));
    };
    QElapsedTimer timer;
    timer.start();
    QNetworkReply *big = post(service.token(), data);
    QNetworkReply *small = post(other.token, write(1, false));
    double bigMs = -1, smallMs = -1;
    QObject::connect(big, &QNetworkReply::finished, [&] { bigMs = timer.nsecsElapsed() / 1e6; });
    QObject::connect(small, &QNetworkReply::finished, [&] { smallMs = timer.nsecsElapsed() / 1e6; });
    QTest::qWaitFor([&] { return bigMs >= 0 && smallMs >= 0; }, 600000);
    for (QNetworkReply *reply : {big, small}) {
        const QByteArray body = reply->readAll();
        // Its time stands, and what it answered is told (a service that gave up answers "busy").
        if (body.contains("\"error\"") || body.contains("left_out"))
            std::fprintf(stderr, "a write did not store every date: %s\n", body.left(300).constData());
        delete reply;
    }
    return {bigMs, smallMs};
}

inline QList<QPair<QString, double>> run(const std::function<void(Config &)> &store)
{
    QList<QPair<QString, double>> figures;
    for (const int dates : {1000, 3000, 10000}) {
        for (const bool timesheet : {false, true}) {
            TestService service(store);
            seed(service, service.company().domain);
            const auto [bigMs, smallMs] = timedBeside(service, write(dates, timesheet));
            const QString what =
                QStringLiteral("%1 dates as %2").arg(dates).arg(timesheet ? "timesheets" : "payments");
            figures.append({what, bigMs});
            figures.append({what + QStringLiteral(": another company's write"), smallMs});
        }
    }
    return figures;
}

} // namespace DayRuleWrites
