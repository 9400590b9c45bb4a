// The list loads after a sign-in, against the reference service over loopback.
//
// Seeds one company with 500 employees, 100 projects, 300 project-contractor links, 200 contractors,
// 50 accounts and 3,000 ledger records inside the three-day window (plus as many outside it), then
// measures the time from sending "domain.login" until every global list holds its records (median
// and fastest of several runs, with the sign-in and the loads also shown apart), and the heap the
// client holds for the loaded lists.

#include "accounts/account_directory.h"
#include "program_state.h"
#include "store/record_store.h"
#include "test_service.h"

#include "server/collection_service.h"
#include "server/push_channel.h"
#include "server/server.h"
#include "utils/clock.h"
#include "utils/global_state.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <malloc.h>

namespace {

// Seven runs leave an odd count, so the median below is the fourth of the sorted times.
constexpr int Runs = 7;
const QString Password = QStringLiteral("Bench-Parola-2026");

// Gives the fixture's manager a password, so that "domain.login" signs them in.
void addPassword(TestService &service)
{
    const TestService::Company &company = service.company();
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    // The company is added only if the store lacks it, so the manager and password below always
    // attach to an existing domain.
    if (!AccountDirectory::companyExists(*transaction, company.domain))
        AccountDirectory::addCompany(*transaction, company.domain);
    // The manager is keyed by the login record's "_key" and named by its "user" value, which main
    // later sends as the sign-in email.
    AccountDirectory::addManager(*transaction, {company.domain, company.login.value("_key").toString()},
                                 company.login.value("user").toString(), QStringLiteral("+905550000001"));
    AccountDirectory::setPassword(*transaction, company.domain, company.login.value("_key").toString(),
                                  Password);
    // The manager and password are committed together; only after this commit can "domain.login"
    // find the password.
    transaction->commit();
}

// The "user" claim of a sign-in token.
QString userClaim(const QString &token)
{
    // A token of the form "head.body.sig" yields "body", which is decoded as base64url without
    // padding. A token with no dot yields an empty payload, and the claim comes back empty.
    const QByteArray payload = QByteArray::fromBase64(
        token.section('.', 1, 1).toLatin1(), QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
    return QJsonDocument::fromJson(payload).object().value("user").toString();
}

// All six collections are written in one transaction, which is committed only at the end.
void seed(TestService &service, const QString &domain)
{
    const auto window = CollectionService::ledgerWindow(Clock::today());
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    auto put = [&](const QString &collection, int count, const std::function<QJsonObject(int)> &make) {
        for (int i = 0; i < count; ++i) {
            // A key is the collection's first letter and the index: "employees", 3 gives "e3".
            // Keys are unique only within a collection, so projects/p3 and project_contractors/p3
            // both exist.
            const QString key = QStringLiteral("%1%2").arg(collection.left(1)).arg(i);
            QJsonObject record = make(i);
            record.insert("_id", collection + '/' + key);
            record.insert("_key", key);
            record.insert("_rev", key);
            // Each record's created_at differs from the previous record's by one, starting at the
            // window's start.
            record.insert("created_at", window.start + i);
            transaction->put({domain, collection, key}, record);
        }
    };
    // Every seeded record shares this one five-currency balance.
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
    // Links spread over all projects and contractors: link 250 points to projects/p50 and
    // contractors/c50.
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
    // Even indices get a date inside the window, at start + (i·7919) mod span; i = 2 gives start +
    // 15838 mod span. Odd indices fall before it, at start − 1 − i; i = 1 gives start − 2. This
    // splits the 6,000 records into 3,000 each way.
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

// Both fields are milliseconds from the moment the sign-in is sent.
struct Timing
{
    qint64 signIn = 0;
    qint64 total = 0;
};

// Signs in as the sign-in screens do, opens the push channel and runs the nine loads.
Timing signInAndLoad(const QString &email)
{
    // This is the context of both requests. It and the locals the callbacks capture by reference
    // live until the wait below has ended.
    QObject context;
    bool loaded = false;
    Timing timing;
    QElapsedTimer timer;
    timer.start();
    // The reply's token and user are stored before the socket starts and the lists are fetched, so
    // both run with the new session.
    QFuture<void> signedIn =
        server().domainLogin.run(&context, {},
                                 [&](const QJsonObject &reply) {
                                     timing.signIn = timer.elapsed();
                                     const QString token = reply.value("token").toString();
                                     setSessionToken(token);
                                     setCurrentUserId(userClaim(token));
                                     startSocket();
                                     // The lists are fetched only inside the sign-in reply, so the
                                     // total includes the sign-in.
                                     CollectionService().fetchAllLists(&context, {}, [&] {
                                         timing.total = timer.elapsed();
                                         loaded = true;
                                     });
                                 },
                                 {{"user", email}, {"password", Password}});
    // Events are processed until every list has loaded or 60 s pass. The socket is stopped either
    // way, so each run opens its own.
    const bool done = QTest::qWaitFor([&] { return loaded; }, 60000);
    stopSocket();
    if (!done)
        qFatal("the sign-in or the list loads failed");
    return timing;
}

size_t heapInUse()
{
    // Trimming first returns free heap to the system, so uordblks counts only the bytes held in
    // allocated chunks.
    malloc_trim(0);
    return mallinfo2().uordblks;
}

// Takes the list by value, sorts it and returns the element at size/2; for seven runs that is
// index 3.
qint64 median(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    // The application object supplies the event loop that qWaitFor and the request callbacks
    // depend on.
    QCoreApplication app(argc, argv);
    TestService service;
    // The records and the password are both in the service's store before the client is pointed at
    // it.
    seed(service, service.company().domain);
    addPassword(service);
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(service.url(), &error));
    const QString email = service.company().login.value("user").toString();

    QList<qint64> signIns;
    QList<qint64> loads;
    QList<qint64> totals;
    size_t held = 0;
    for (int run = 0; run < Runs; ++run) {
        // Each run starts from an empty program state, so the lists load in full and the heap
        // baseline excludes the last run's lists.
        resetProgramState();
        const size_t before = heapInUse();
        const Timing timing = signInAndLoad(email);
        // Overwritten on every run, so the printed figure is the last run's.
        held = heapInUse() - before;
        signIns.append(timing.signIn);
        // The loads alone are the total less the sign-in: a total of 900 ms with a 300 ms sign-in
        // gives 600 ms.
        loads.append(timing.total - timing.signIn);
        totals.append(timing.total);
    }
    // The counts are read from the lists the last run loaded.
    std::printf("list loads: %lld employees, %lld projects, %lld links, %lld contractors, %lld accounts, "
                "%lld ledger records in the window\n",
                qlonglong(employeeList().size()), qlonglong(projectList().size()),
                qlonglong(projectContractorsList().size()), qlonglong(contractorList().size()),
                qlonglong(accountsList().size()), qlonglong(lastThreeDaysTalletList().size()));
    std::printf(
        "\"domain.login\" to all nine lists loaded: median %lld ms, fastest %lld ms (%d runs; aim: under "
        "1000 ms)\n",
        median(totals), *std::min_element(totals.begin(), totals.end()), Runs);
    std::printf("  of which the sign-in: median %lld ms; the nine loads: median %lld ms\n", median(signIns),
                median(loads));
    // Bytes are converted to mebibytes: 3,145,728 bytes prints as 3.0 MB.
    std::printf("heap held by the loaded lists: %.1f MB\n", double(held) / (1024.0 * 1024.0));
    return 0;
}
