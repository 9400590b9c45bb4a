#pragma once

// The start's upgrade of one account of 288,000 entries (3,000 a month over 8 years, from 100
// employees), as the release before the balance records left it, three times, each on a service of
// its own: quiet,
// with a write on that account every half second from the moment the upgrade has listed its
// endpoints, and with a write between two other accounts of the company as often. For each, the
// upgrade's steps for the company (from its log) and its time until it ends; a run that has not
// ended after MostMs stops there (its figures then say so). Used by ledger_write_bench.

#include "ledger/ledger_upgrade.h"
#include "log_capture.h"
#include "store/postgres_database.h"
#include "store/record_store.h"
#include "test_client.h"
#include "test_service.h"

#include <functional>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>

namespace UpgradeWrites {

constexpr int Entries = 288000;
constexpr int Employees = 100;
constexpr qint64 Day = 24 * 3600 * 1000;
constexpr qint64 FirstDay = 1735689600000; // 2025-01-01 UTC
constexpr qint64 WriteEveryMs = 500;
constexpr qint64 MostMs = 120000;

struct Run
{
    const char *name;
    QString from, to; // of the writes during it (none when empty)
};

struct Figures
{
    QString name;
    int steps = 0;
    double ms = 0;
    int writes = 0;
    bool ended = false;
};

inline void seedEarlier(TestService &service, const QStringList &employees)
{
    const QString domain = service.company().domain;
    constexpr int Batch = 10000;
    for (int start = 0; start < Entries; start += Batch) {
        const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
        for (int i = start; i < std::min(start + Batch, Entries); ++i) {
            const QString key = QStringLiteral("w%1").arg(i, 6, 10, QChar(u'0'));
            const qint64 date = FirstDay - 2880 * Day + (i / Employees) * Day;
            transaction->put({domain, "ledger", key}, {{"_id", "ledger/" + key},
                                                       {"_key", key},
                                                       {"_from", employees.at(i % Employees)},
                                                       {"_to", "accounts/claims"},
                                                       {"value", 400},
                                                       {"currency", "TRY"},
                                                       {"date", date},
                                                       {"created_at", date}});
        }
        transaction->commit();
    }
    for (const QString &id : employees + QStringList{"accounts/claims", "accounts/cash", "accounts/bank"})
        service.seed(domain, {{"_id", id}, {"_key", id.section(u'/', 1)}, {"name", id}});
    // An upgrade meets data that has been there for a while: PostgreSQL's statistics know it.
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    if (PostgresConnection *connection = transaction->postgres())
        connection->exec(QStringLiteral("ANALYZE records"));
    LedgerUpgrade::storeFormat(*transaction, 1);
    transaction->commit();
}

inline QList<Figures> measure(const std::function<void(Config &)> &store)
{
    QStringList employees;
    for (int i = 0; i < Employees; ++i)
        employees << QStringLiteral("employees/e%1").arg(i);
    const Run runs[] = {{"quiet", {}, {}},
                        {"a write on it every 0.5 s", "accounts/cash", "accounts/claims"},
                        {"one to two other accounts every 0.5 s", "accounts/cash", "accounts/bank"}};
    QList<Figures> figures;
    for (const Run &run : runs) {
        LogCapture log("corvana.ledger.upgrade");
        TestService service(store);
        while (!service.service().ledgerUpgrade().idle()) // the start's own work
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        seedEarlier(service, employees);
        const QString domain = service.company().domain;
        const QString stepOf = QStringLiteral("company \"%1\" ").arg(domain);
        const QString listed = QStringLiteral("company %1: ").arg(domain);
        QElapsedTimer timer;
        service.restart([&] { timer.start(); });
        TestClient client(service.url(), service.token());
        Figures measured{QString::fromUtf8(run.name)};
        bool writing = false; // once the upgrade has listed the endpoints
        QElapsedTimer lastWrite;
        while (!service.service().ledgerUpgrade().idle() && timer.elapsed() < MostMs) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
            writing =
                writing || (!run.from.isEmpty() && !log.lines().filter(listed).filter(" to build").isEmpty());
            if (!writing || (lastWrite.isValid() && lastWrite.elapsed() < WriteEveryMs))
                continue;
            lastWrite.start();
            const auto reply =
                client.run("record.new", {{"collection", "ledger"},
                                          {"record", QJsonObject{{"_from", run.from},
                                                                 {"_to", run.to},
                                                                 {"value", 1},
                                                                 {"currency", "TRY"},
                                                                 {"tags", QJsonArray{"payment"}}}},
                                          {"date", QJsonArray{FirstDay + measured.writes}}});
            if (reply.object().contains("error"))
                qFatal("a write during the upgrade failed: %s", reply.body.left(300).constData());
            ++measured.writes;
        }
        measured.ms = timer.nsecsElapsed() / 1e6;
        measured.ended = service.service().ledgerUpgrade().idle();
        for (const QString &line : log.lines()) {
            if (line.startsWith(stepOf) && line.contains(" step at endpoint "))
                ++measured.steps;
        }
        figures.append(measured); // a run that has not ended stops with its service
    }
    return figures;
}

} // namespace UpgradeWrites
