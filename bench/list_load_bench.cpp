// The list loads after a sign-in, against the reference service over loopback.
//
// Seeds one company with 500 employees, 100 projects, 300 project-contractor links, 200 contractors,
// 50 accounts and 3,000 ledger records inside the three-day window (plus as many outside it), then
// measures the time from the start of the nine loads until every global list holds its records
// (median and fastest of several runs), and the heap the client holds for the loaded lists.
//
// The sign-in request itself is not part of the figure: the company's token comes from the test
// fixture, as a sign-in would leave it.

#include "record_store.h"
#include "test_service.h"

#include "server/collection_service.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

constexpr int Runs = 7;

void seed(TestService &service, const QString &domain)
{
    const auto window = CollectionService::ledgerWindow(Clock::today());
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    auto put = [&](const QString &collection, int count, const std::function<QJsonObject(int)> &make) {
        for (int i = 0; i < count; ++i) {
            const QString key = QStringLiteral("%1%2").arg(collection.left(1)).arg(i);
            QJsonObject record = make(i);
            record.insert("_id", collection + '/' + key);
            record.insert("_key", key);
            record.insert("_rev", key);
            record.insert("created_at", window.start + i);
            transaction->put({domain, collection, key}, record);
        }
    };
    const QJsonObject balance{{"TRY", 1250.5}, {"USD", 0}, {"EUR", 10}, {"PLN", 0}, {"AZN", 0}};
    put("employees", 500, [&](int i) {
        return QJsonObject{{"name", QStringLiteral("Çalışan %1").arg(i)},
                           {"email", QStringLiteral("calisan%1@example.com").arg(i)},
                           {"phones", QJsonArray{"+905551112233"}},
                           {"projects", QJsonArray{"projects/p1", "projects/p2"}},
                           {"hourly_rates", balance},
                           {"balance", balance},
                           {"default_currency", "TRY"}};
    });
    put("projects", 100, [&](int i) {
        return QJsonObject{
            {"name", QStringLiteral("Proje %1").arg(i)}, {"owner", "Belediye"}, {"balance", balance}};
    });
    put("project_contractors", 300, [&](int i) {
        return QJsonObject{{"project_id", QStringLiteral("projects/p%1").arg(i % 100)},
                           {"contractor_id", QStringLiteral("contractors/c%1").arg(i % 200)},
                           {"balance", balance}};
    });
    put("contractors", 200, [&](int i) {
        return QJsonObject{{"name", QStringLiteral("Taşeron %1").arg(i)}, {"balance", balance}};
    });
    put("accounts", 50, [&](int i) {
        return QJsonObject{
            {"name", QStringLiteral("Hesap %1").arg(i)}, {"type", "cash"}, {"balance", balance}};
    });
    const qint64 span = window.end - window.start;
    put("ledger", 6000, [&](int i) {
        const bool inside = i % 2 == 0;
        return QJsonObject{{"_from", QStringLiteral("employees/e%1").arg(i % 500)},
                           {"_to", "accounts/claims"},
                           {"value", 800},
                           {"currency", "TRY"},
                           {"date", inside ? window.start + (i * 7919LL) % span : window.start - 1 - i},
                           {"start_time", "08:00"},
                           {"end_time", "17:00"},
                           {"break_time", "01:00"},
                           {"tags", QJsonArray{"tallet"}},
                           {"description", "Günlük çalışma"}};
    });
    transaction->commit();
}

void clearLists()
{
    employeeList().replaceAll({});
    projectList().replaceAll({});
    contractorList().replaceAll({});
    accountsList().replaceAll({});
    agendaList().replaceAll({});
    projectContractorsList().replaceAll({});
    lastThreeDaysTalletList().replaceAll({});
    settingData().replaceAll({});
}

qint64 loadOnce()
{
    QObject context;
    bool ok = false;
    QElapsedTimer timer;
    timer.start();
    QFuture<void> done = CollectionService().fetchAllLists(&context, {}, [&] { ok = true; });
    QTest::qWaitFor([&] { return done.isFinished(); }, 60000);
    const qint64 elapsed = timer.elapsed();
    if (!ok)
        qFatal("the list loads failed");
    return elapsed;
}

size_t heapInUse()
{
    malloc_trim(0);
    return mallinfo2().uordblks;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    TestService service;
    seed(service, service.company().domain);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    setSessionToken(QString::fromLatin1(service.token()));
    setCurrentUserId(service.company().userId);

    QList<qint64> times;
    size_t held = 0;
    for (int run = 0; run < Runs; ++run) {
        clearLists();
        const size_t before = heapInUse();
        times.append(loadOnce());
        held = heapInUse() - before;
    }
    std::sort(times.begin(), times.end());
    std::printf("list loads: %lld employees, %lld projects, %lld links, %lld contractors, %lld accounts, "
                "%lld ledger records in the window\n",
                qlonglong(employeeList().size()), qlonglong(projectList().size()),
                qlonglong(projectContractorsList().size()), qlonglong(contractorList().size()),
                qlonglong(accountsList().size()), qlonglong(lastThreeDaysTalletList().size()));
    std::printf(
        "time to all nine lists loaded: median %lld ms, fastest %lld ms (%d runs; aim: under 1000 ms)\n",
        times.at(times.size() / 2), times.first(), Runs);
    std::printf("heap held by the loaded lists: %.1f MB\n", double(held) / (1024.0 * 1024.0));
    return 0;
}
