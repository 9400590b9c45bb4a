// Filters and pushes of the reference service over loopback, beside raw SQL and a bare echo.
//
// Loads 100,000 ledger records into each of two companies, then measures (median of many runs):
// the month filter of one employee, the three-day window of the list loads and a project's
// ledger filter, each beside the same selection as raw SQL on the database file and beside an
// echo request on the same server; and the time from a write's reply until 200 authenticated
// sockets have its push.

#include "store/record_store.h"
#include "protocol/request_context.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QNetworkReply>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>
#include <QWebSocket>

namespace {

constexpr int RecordsPerCompany = 100000;
constexpr int Employees = 100;
constexpr int Projects = 40;
constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 FirstDay = 1735689600000; // 2025-01-01 UTC
constexpr int Runs = 40;

void load(TestService &service, const QString &domain)
{
    QRandomGenerator random(42);
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    const QStringList currencies{"TRY", "USD", "EUR"};
    for (int i = 0; i < RecordsPerCompany; ++i) {
        const QString key = QStringLiteral("r%1").arg(i);
        const QString employee = QStringLiteral("employees/e%1").arg(random.bounded(Employees));
        const bool timesheet = random.bounded(3) != 0;
        QJsonObject record{{"_id", "ledger/" + key},
                           {"_key", key},
                           {"_rev", key},
                           {"date", FirstDay + random.bounded(365) * Day + random.bounded(int(Day))},
                           {"_from", timesheet ? employee : QStringLiteral("accounts/main")},
                           {"_to", timesheet ? QStringLiteral("accounts/claims") : employee},
                           {"value", random.bounded(10000) / 10.0},
                           {"currency", currencies.at(random.bounded(3))},
                           {"project_link_id", QStringLiteral("projects/p%1").arg(random.bounded(Projects))},
                           {"tags", QJsonArray{timesheet ? "tallet" : "payment"}},
                           {"description", "Günlük çalışma"},
                           {"created_at", FirstDay + i},
                           {"created_by", "login/manager"}};
        if (random.bounded(20) == 0)
            record.insert("archived", true);
        transaction->put({domain, "ledger", key}, record);
    }
    transaction->commit();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

template<typename F> double medianMs(F run)
{
    QList<double> times;
    for (int i = 0; i < Runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        times << timer.nsecsElapsed() / 1e6;
    }
    return median(times);
}

struct Filter
{
    const char *name;
    QString query;
    QJsonObject vars;
    QString sql; // the same selection, written by hand
    QVariantList binds;
};

void report(const Filter &filter, double service, double raw, double echo, int count)
{
    std::printf(
        "%-22s %6d records  filter %7.2f ms  raw SQL %7.2f ms  echo %5.2f ms  filter/(echo+SQL) %5.2f\n",
        filter.name, count, service, raw, echo, service / (echo + raw));
}

void measureFilters(TestService &service)
{
    const QString domain = service.company().domain;
    TestClient client(service.url(), service.token());
    const double echo = medianMs([&] { client.run("bench.echo"); });

    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-raw");
    db.setDatabaseName(service.dataDir() + "/records.sqlite");
    db.open();

    const qint64 monthStart = FirstDay + 151 * Day;
    const qint64 today = FirstDay + 200 * Day;
    const QString notArchived = "coalesce(json_type(doc, '$.archived'), '') <> 'true'";
    const QList<Filter> filters{
        {"employee month",
         "(r.date >= @startdate) AND (r.date < @enddate) AND (r._from == @employeid OR r._to == @employeid) "
         "AND "
         "(r.archived != true)",
         {{"startdate", monthStart}, {"enddate", monthStart + 30 * Day}, {"employeid", "employees/e7"}},
         "SELECT doc FROM records WHERE domain = ? AND collection = 'ledger' AND m_date >= ? AND m_date < ? "
         "AND (m__from = ? OR m__to = ?) AND " +
             notArchived,
         {domain, monthStart, monthStart + 30 * Day, "employees/e7", "employees/e7"}},
        {"three-day window",
         "(r.date >= @startdate) AND (r.date < @enddate) AND (r.archived != true)",
         {{"startdate", today - 2 * Day}, {"enddate", today + Day}},
         "SELECT doc FROM records WHERE domain = ? AND collection = 'ledger' AND m_date >= ? AND m_date < ? "
         "AND " +
             notArchived,
         {domain, today - 2 * Day, today + Day}},
        {"project ledger",
         "(r.project_link_id == @projectid) AND (r.archived != true)",
         {{"projectid", "projects/p3"}},
         "SELECT doc FROM records WHERE domain = ? AND collection = 'ledger' AND m_project_link_id = ? AND " +
             notArchived,
         {domain, "projects/p3"}},
    };

    for (const Filter &filter : filters) {
        int count = 0;
        const double filterMs = medianMs([&] {
            count = client
                        .listAll("collection.filter",
                                 {{"collection", "ledger"}, {"query", filter.query}, {"vars", filter.vars}})
                        .size();
        });
        int rawCount = 0;
        const double rawMs = medianMs([&] {
            QSqlQuery q(db);
            q.prepare(filter.sql);
            for (const QVariant &b : filter.binds)
                q.addBindValue(b);
            q.exec();
            rawCount = 0;
            while (q.next()) {
                q.value(0).toByteArray();
                ++rawCount;
            }
        });
        if (rawCount != count)
            std::printf("  (raw SQL found %d records, the service %d)\n", rawCount, count);
        report(filter, filterMs, rawMs, echo, count);
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("bench-raw");
}

void measurePushFanOut(TestService &service)
{
    constexpr int Sockets = 200;
    std::vector<std::unique_ptr<QWebSocket>> sockets;
    QElapsedTimer clock;
    clock.start();
    qint64 lastReceived = 0;
    int received = 0;
    int authenticated = 0;
    QUrl wsUrl = service.url();
    wsUrl.setScheme("ws");
    wsUrl.setPath("/ws");
    for (int i = 0; i < Sockets; ++i) {
        auto socket = std::make_unique<QWebSocket>();
        QWebSocket *s = socket.get();
        QObject::connect(s, &QWebSocket::connected, s, [s, &service] {
            s->sendTextMessage("[\"jwt\", \"" + QString::fromUtf8(service.token()) + "\"]");
            s->sendTextMessage("channel_list");
        });
        QObject::connect(s, &QWebSocket::textMessageReceived, s, [&](const QString &message) {
            if (message.startsWith(u'{')) {
                ++authenticated;
                return;
            }
            ++received;
            lastReceived = clock.nsecsElapsed();
        });
        s->open(wsUrl);
        sockets.push_back(std::move(socket));
    }
    QTRY_COMPARE_WITH_TIMEOUT(authenticated, Sockets, 30000);

    QNetworkAccessManager network;
    QNetworkRequest request(service.url().resolved(QUrl("/run")));
    request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
    request.setRawHeader("Authorization", service.token());
    const QByteArray body =
        R"({"action":"record.new","data":{"collection":"employees","record":{"name":"Push"}}})";

    QList<double> afterReply;
    QList<double> afterSend;
    for (int run = 0; run < Runs; ++run) {
        received = 0;
        const qint64 sentAt = clock.nsecsElapsed();
        QNetworkReply *reply = network.post(request, body);
        qint64 repliedAt = 0;
        QObject::connect(reply, &QNetworkReply::finished, reply, [&] { repliedAt = clock.nsecsElapsed(); });
        QTRY_VERIFY_WITH_TIMEOUT(repliedAt != 0 && received == Sockets, 10000);
        reply->deleteLater();
        afterReply << std::max<qint64>(0, lastReceived - repliedAt) / 1e6;
        afterSend << (lastReceived - sentAt) / 1e6;
    }
    std::printf("push fan-out to %d sockets: reply -> last socket %.2f ms (median), request sent -> last "
                "socket %.2f ms\n",
                Sockets, median(afterReply), median(afterSend));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    TestService service;
    service.service().actions().addAction(
        "bench.echo", [](RequestContext &, const QJsonObject &data) { return QJsonValue(data); });
    QElapsedTimer loading;
    loading.start();
    load(service, service.company().domain);
    load(service, service.createCompany().domain);
    // What the service's housekeeping does within a minute of such a load.
    service.service().store().maintain();
    std::printf("loaded %d ledger records into each of two companies in %.1f s\n", RecordsPerCompany,
                loading.elapsed() / 1000.0);
    measureFilters(service);
    measurePushFanOut(service);
    return 0;
}
