#include "writer_turns_test.h"

#include "sanitized_build.h"
#include "test_client.h"
#include "test_service.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QTest>

namespace {

constexpr qint64 FirstDay = -2177452800000; // 1901-01-01 UTC
constexpr qint64 Month = 31LL * 24 * 3600 * 1000;

void seedAccounts(TestService &service, const QString &domain)
{
    for (const QString &key : {QStringLiteral("main"), QStringLiteral("bank")})
        service.seed(domain, {{"_id", "accounts/" + key}, {"_key", key}, {"name", key}});
}

// A payment of one entry per date, each date in a month of its own from 1901 on (3,300 reach 2181).
QJsonObject payments(int months)
{
    QJsonArray dates;
    for (int n = 0; n < months; ++n)
        dates.append(FirstDay + n * Month);
    return {{"collection", "ledger"},
            {"record", QJsonObject{{"_from", "accounts/main"},
                                   {"_to", "accounts/bank"},
                                   {"value", 10},
                                   {"currency", "TRY"},
                                   {"tags", QJsonArray{"payment"}}}},
            {"date", dates}};
}

} // namespace

void WriterTurnsTest::timedOutWriteReleasesTheWriter()
{
    // The heavy write takes about three times the deadline on an idle machine (440 ms), the other one
    // a few milliseconds.
    TestService service([](Config &c) { c.requestTimeout = std::chrono::milliseconds(150); });
    const TestService::Company heavy = service.company();
    const TestService::Company other = service.createCompany();
    seedAccounts(service, heavy.domain);
    seedAccounts(service, other.domain);
    TestClient heavyClient(service.url(), heavy.token);
    TestClient otherClient(service.url(), other.token);

    QElapsedTimer timer;
    timer.start();
    const TestClient::Reply big = heavyClient.run("record.new", payments(3300));
    const qint64 answeredAfter = timer.restart();
    qInfo() << "heavy write answered after" << answeredAfter << "ms";
    QCOMPARE(big.errorCode(), QStringLiteral("busy"));
    const TestClient::Reply small = otherClient.run("record.new", payments(1));
    const qint64 smallTook = timer.elapsed();
    qInfo() << "the other company's write then took" << smallTook << "ms";
    QCOMPARE(small.errorCode(), QString());
    // The heavy write's work would have gone on for seconds; it ends at its next read or write.
    QVERIFY2(smallTook < 400 * kSanitizedSlowdown, qPrintable(QString::number(smallTook)));
    QCOMPARE(heavyClient.listAll("collection.list", {{"collection", "ledger"}}).size(), 0);
}
