// Filters and pushes of the reference service over loopback, beside raw SQL and a bare echo, on
// each store: SQLite in the data folder and PostgreSQL (a throw-away cluster on loopback).
//
// Loads 100,000 ledger records into each of two companies, with their balance records, then
// measures (median of many runs): the month filter of one employee, the three-day window of the
// list loads and a project's ledger filter, each beside the same selection as raw SQL on the
// store's database and beside an echo request on the same server, and prints the two stores side
// by side with the ratio filter / (raw SQL + echo); the filters again with a ledger write before
// each run, dated after every entry (it moves none of the balances the reads before it answered),
// and again with one dated before every entry (it moves those of the main account, about a third
// of them); and the time from a write's reply until 200 authenticated sockets have its push (on
// SQLite).

#include "ledger/ledger_index.h"
#include "ledger/ledger_upgrade.h"
#include "postgres_cluster.h"
#include "protocol/request_context.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"

#include <algorithm>
#include <cstdio>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QLoggingCategory>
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

// Stores the records as a bulk write would: with the balance records of their endpoints, counted
// as each live entry is stored, so that the filters' pages work the balances out as in use.
void load(TestService &service, const QString &domain)
{
    QRandomGenerator random(42);
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    const QStringList currencies{"TRY", "USD", "EUR"};
    QList<QJsonObject> records;
    records.reserve(RecordsPerCompany);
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
        records << record;
    }
    // The accounts that the write between runs books between (measureFilters).
    for (const QString &account : {QStringLiteral("main"), QStringLiteral("bank")})
        transaction->put(
            {domain, "accounts", account},
            {{"_id", "accounts/" + account}, {"_key", account}, {"_rev", account}, {"name", account}});
    LedgerIndex index(*transaction, domain);
    index.prepare(records, LedgerIndex::Build); // the endpoints' empty records, before any entry
    for (const QJsonObject &record : std::as_const(records)) {
        transaction->put({domain, "ledger", record.value("_key").toString()}, record);
        if (!record.value("archived").toBool())
            index.add(record);
    }
    index.save();
    transaction->commit();
}

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

template<typename F> double medianMs(F run, int runs = Runs, const std::function<void()> &before = {})
{
    QList<double> times;
    for (int i = 0; i < runs; ++i) {
        if (before)
            before();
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
    QString sql; // the same selection, written by hand (SQLite, then PostgreSQL)
    QString postgresSql;
    QVariantList binds;
};

struct Figures
{
    int count = 0;
    double filter = 0;
    double afterWrite = 0;     // each run after a ledger write dated after every entry
    double afterBackdated = 0; // each run after one dated before every entry
    double raw = 0;
    double echo = 0;
};

// The filters measured on one store; postgres tells which hand-written selection runs beside them.
QList<Figures> measureFilters(TestService &service, const QList<Filter> &filters, bool postgres)
{
    TestClient client(service.url(), service.token());
    const double echo = medianMs([&] { client.run("bench.echo"); });

    std::unique_ptr<PostgresConnection> postgresRaw;
    QSqlDatabase sqliteRaw;
    if (postgres) {
        QString error;
        postgresRaw = std::make_unique<PostgresConnection>(
            *PostgresAddress::parse(service.database(), &error), "bench-raw");
    } else {
        sqliteRaw = QSqlDatabase::addDatabase("QSQLITE", "bench-raw");
        sqliteRaw.setDatabaseName(service.dataDir() + "/records.sqlite");
        sqliteRaw.open();
    }
    QSqlDatabase &db = postgres ? postgresRaw->database() : sqliteRaw;

    QList<Figures> results;
    for (const Filter &filter : filters) {
        Figures figures{0, 0, 0, 0, 0, echo};
        int withBalances = 0;
        const auto list = [&] {
            const QJsonArray found =
                client.listAll("collection.filter",
                               {{"collection", "ledger"}, {"query", filter.query}, {"vars", filter.vars}});
            figures.count = found.size();
            withBalances = int(std::count_if(found.begin(), found.end(), [](const QJsonValue &entry) {
                return entry.toObject().contains("from_balance") && entry.toObject().contains("to_balance");
            }));
        };
        figures.filter = medianMs(list);
        // A ledger write between the runs (outside every filter's selection) raises the ledger's
        // write count: each run then starts from the balance records kept before it with what the
        // write changed, and from the balances answered before it that it did not move
        // (LedgerReadCache).
        const auto writeBefore = [&](qint64 date) {
            return [&client, date] {
                const TestClient::Reply written =
                    client.run("record.new", {{"collection", "ledger"},
                                              {"date", QJsonArray{date}},
                                              {"record", QJsonObject{{"_from", "accounts/main"},
                                                                     {"_to", "accounts/bank"},
                                                                     {"value", 1},
                                                                     {"currency", "TRY"},
                                                                     {"tags", QJsonArray{"payment"}}}}});
                if (written.object().contains("error"))
                    std::printf("  (the write between the runs failed: %s)\n", written.body.constData());
            };
        };
        figures.afterWrite = medianMs(list, 7, writeBefore(FirstDay + 5 * 365 * Day));
        figures.afterBackdated = medianMs(list, 7, writeBefore(FirstDay - Day));
        if (withBalances != figures.count)
            std::printf("  (%s: %d of %d records carry their balances)\n", filter.name, withBalances,
                        figures.count);
        int rawCount = 0;
        figures.raw = medianMs([&] {
            QSqlQuery q(db);
            q.prepare(postgres ? filter.postgresSql : filter.sql);
            q.addBindValue(service.company().domain);
            for (const QVariant &b : filter.binds)
                q.addBindValue(b);
            q.exec();
            rawCount = 0;
            while (q.next()) {
                q.value(0).toByteArray();
                ++rawCount;
            }
        });
        if (rawCount != figures.count)
            std::printf("  (%s: raw SQL found %d records, the service %d)\n", filter.name, rawCount,
                        figures.count);
        results << figures;
    }
    if (!postgres) {
        sqliteRaw.close();
        sqliteRaw = QSqlDatabase();
        QSqlDatabase::removeDatabase("bench-raw");
    }
    return results;
}

QList<Filter> filters()
{
    const qint64 monthStart = FirstDay + 151 * Day;
    const qint64 today = FirstDay + 200 * Day;
    const QString notArchived = "coalesce(json_type(doc, '$.archived'), '') <> 'true'";
    const QString postgresNotArchived = "body -> 'archived' IS DISTINCT FROM 'true'";
    const QString select = "SELECT doc FROM records WHERE domain = ? AND collection = 'ledger' AND ";
    return {
        {"employee month",
         "(r.date >= @startdate) AND (r.date < @enddate) AND (r._from == @employeid OR r._to == @employeid) "
         "AND (r.archived != true)",
         {{"startdate", monthStart}, {"enddate", monthStart + 30 * Day}, {"employeid", "employees/e7"}},
         select + "m_date >= ? AND m_date < ? AND (m__from = ? OR m__to = ?) AND " + notArchived,
         select + "m_date >= ? AND m_date < ? AND (m__from = ? OR m__to = ?) AND " + postgresNotArchived,
         {monthStart, monthStart + 30 * Day, "employees/e7", "employees/e7"}},
        {"three-day window",
         "(r.date >= @startdate) AND (r.date < @enddate) AND (r.archived != true)",
         {{"startdate", today - 2 * Day}, {"enddate", today + Day}},
         select + "m_date >= ? AND m_date < ? AND " + notArchived,
         select + "m_date >= ? AND m_date < ? AND " + postgresNotArchived,
         {today - 2 * Day, today + Day}},
        {"project ledger",
         "(r.project_link_id == @projectid) AND (r.archived != true)",
         {{"projectid", "projects/p3"}},
         select + "m_project_link_id = ? AND " + notArchived,
         select + "m_project_link_id = ? AND " + postgresNotArchived,
         {"projects/p3"}},
    };
}

// A service on the store given, loaded with the ledgers of two companies.
std::unique_ptr<TestService> loadedService(const QString &database)
{
    auto service = std::make_unique<TestService>([&](Config &config) { config.database = database; });
    service->service().actions().addAction(
        "bench.echo", [](RequestContext &, const QJsonObject &data) { return QJsonValue(data); });
    // The start-up's ledger check stores the format through the writer: let it finish before the
    // load below holds the writer for seconds.
    while (!service->service().ledgerUpgrade().idle())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QElapsedTimer loading;
    loading.start();
    load(*service, service->company().domain);
    load(*service, service->createCompany().domain);
    // What the service's housekeeping does within a minute of such a load.
    service->service().store().maintain();
    std::printf("%s: loaded %d ledger records into each of two companies in %.1f s\n",
                database.isEmpty() ? "SQLite" : "PostgreSQL", RecordsPerCompany, loading.elapsed() / 1000.0);
    return service;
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
    QLoggingCategory::setFilterRules("corvana.service.info=false");
    const QList<Filter> measured = filters();
    QList<Figures> sqlite, postgres;
    {
        const std::unique_ptr<TestService> service = loadedService({});
        sqlite = measureFilters(*service, measured, false);
        measurePushFanOut(*service);
    }
    {
        const std::unique_ptr<TestService> service =
            loadedService(PostgresCluster::shared().createDatabase());
        postgres = measureFilters(*service, measured, true);
    }
    // The aim: a filter within 3 times the raw SQL beneath it and a bare request.
    const auto ratio = [](const Figures &f) { return f.filter / (f.raw + f.echo); };
    std::printf("\nmedian ms per filter (all pages)   SQLite: filter  raw SQL  echo  ratio   PostgreSQL: "
                "filter  raw SQL  echo  ratio   PostgreSQL/SQLite\n");
    for (qsizetype i = 0; i < measured.size(); ++i) {
        const Figures &a = sqlite.at(i);
        const Figures &b = postgres.at(i);
        std::printf(
            "%-22s %6d records      %7.2f  %7.2f %5.2f %5.2fx          %7.2f  %7.2f %5.2f %5.2fx   %5.2f\n",
            measured.at(i).name, a.count, a.filter, a.raw, a.echo, ratio(a), b.filter, b.raw, b.echo,
            ratio(b), b.filter / a.filter);
        if (a.count != b.count)
            std::printf("  (the stores found %d and %d records)\n", a.count, b.count);
    }
    std::printf("ratio: filter / (raw SQL + echo)\n");
    const auto printAfter = [&](const char *title, double Figures::*figure) {
        std::printf("\n%-26s SQLite: filter  ratio   PostgreSQL: filter  ratio\n", title);
        for (qsizetype i = 0; i < measured.size(); ++i) {
            const Figures &a = sqlite.at(i);
            const Figures &b = postgres.at(i);
            std::printf("%-22s            %7.2f %5.2fx               %7.2f %5.2fx\n", measured.at(i).name,
                        a.*figure, a.*figure / (a.raw + a.echo), b.*figure, b.*figure / (b.raw + b.echo));
        }
    };
    printAfter("after a write, median ms", &Figures::afterWrite);
    printAfter("after a back-dated write", &Figures::afterBackdated);
    return 0;
}
