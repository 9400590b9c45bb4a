/*
 * Checks two instances handling timesheet writes for one company at the same moments. The first
 * test seeds a claims account and a crew of twenty employees. For each of ten days it sends two
 * crew writes at once, one per instance, with overlapping crews. It then checks both the answers
 * about who was left out and the stored ledger entries. The second test hands both instances to
 * TimesheetDayWalk with a seed, so a failing run can be repeated with that seed.
 */
#include "cluster_timesheet_test.h"

#include "crew_writes.h"
#include "test_client.h"
#include "timesheet_day_walk.h"
#include "two_instances.h"

#include <QJsonArray>
#include <QTest>

void ClusterTimesheetTest::sameDayFromTwoInstancesIsStoredOnce()
{
    TwoInstances cluster;
    const QString domain = cluster.a().company().domain;
    cluster.a().seed(domain, {{"_id", "accounts/claims"}, {"_key", "claims"}, {"name", "claims"}});
    QStringList crew;
    // Employees e0 to e19, each seeded with a key equal to the part of its id after the slash.
    for (int i = 0; i < 20; ++i) {
        crew.append(QStringLiteral("employees/e%1").arg(i));
        cluster.a().seed(
            domain, {{"_id", crew.last()}, {"_key", crew.last().section(u'/', 1)}, {"name", crew.last()}});
    }
    // Two separate manager users of the same company, one per office.
    const QByteArray tokens[2] = {cluster.a().createUser(domain, {"manager"}).token,
                                  cluster.a().createUser(domain, {"manager"}).token};
    constexpr qint64 Day = 24 * 60 * 60 * 1000;
    constexpr qint64 FirstDay = 1767214800000; // 2026-01-01 00:00 in Istanbul
    constexpr int Rounds = 10;
    for (int round = 0; round < Rounds; ++round) {
        // Each round covers a day of its own, so entries of different rounds never share a day;
        // crew.mid(0, 15) is e0–e14 and crew.mid(5) is e5–e19, so the ten employees e5–e14 are in
        // both writes.
        const qint64 start = FirstDay + round * Day;
        // Overlapping crews: the first office the first 15, the second the last 15.
        const QList<QJsonObject> answers =
            runAtOnce({{cluster.a().url(), tokens[0], "record.new",
                        crewTimesheetWrite(crew.mid(0, 15), start + 3600000, start, start + Day)},
                       {cluster.b().url(), tokens[1], "record.new",
                        crewTimesheetWrite(crew.mid(5), start + 7200000, start, start + Day)}});
        QStringList named;
        for (const QJsonObject &answer : answers) {
            QVERIFY2(!answer.isEmpty() && !answer.contains("error"),
                     qPrintable(answer.value("error").toString()));
            // The left-out lists of both answers are put together, so each shared employee must be
            // reported by exactly one of the two writes and nobody else at all.
            named += leftOutOf(answer);
        }
        // Sorting both sides makes the check independent of which answer named whom, and of string
        // order such as "e10" before "e5".
        named.sort();
        QStringList shared = crew.mid(5, 10);
        shared.sort();
        QCOMPARE(named, shared);
    }
    TestClient client(cluster.b().url(), tokens[1]);
    // Reads through the second instance with the second manager's token.
    const QJsonArray entries =
        client.listAll("collection.filter", {{"collection", "ledger"}, {"query", "(r.archived != true)"}});
    QHash<QString, int> perDay;
    for (const QJsonValue &value : entries) {
        const QJsonObject entry = value.toObject();
        // The key is the employee plus the day index: the entry's date minus the first day,
        // divided by Day.
        ++perDay[entry.value("_from").toString() +
                 QString::number((qint64(entry.value("date").toDouble()) - FirstDay) / Day)];
    }
    // 10 rounds times 20 employees gives 200 keys, one per employee per day; the loop below
    // requires each to be counted once.
    QCOMPARE(perDay.size(), Rounds * crew.size());
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
}

void ClusterTimesheetTest::randomWritesFromTwoInstances_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 12") << 12u;
    // qEnvironmentVariableIntValue gives 0 when the variable is unset or not a number, so only a
    // nonzero seed adds a row beside the fixed one.
    if (const quint32 more = qEnvironmentVariableIntValue("CORVANA_WALK_SEED"))
        QTest::addRow("seed %u", more) << more;
}

// Two writers, one on each instance, writes of every shape at the same moments (TimesheetDayWalk).
void ClusterTimesheetTest::randomWritesFromTwoInstances()
{
    QFETCH(quint32, seed);
    // The seed is logged so a failing run can be repeated with it.
    qInfo("seed %u (CORVANA_WALK_SEED=%u runs it again)", seed, seed);
    TwoInstances cluster;
    const QString domain = cluster.a().company().domain;
    for (const char *account : {"claims", "main"})
        cluster.a().seed(domain, {{"_id", QStringLiteral("accounts/%1").arg(account)}, {"_key", account}});
    // Both writers are managers of the same company, one sending to each instance.
    TimesheetDayWalk walk(seed, cluster.a(), domain,
                          {{cluster.a().url(), cluster.a().createUser(domain, {"manager"}).token, {}, {}},
                           {cluster.b().url(), cluster.a().createUser(domain, {"manager"}).token, {}, {}}});
    // run answers an empty string when nothing broke, otherwise a description that becomes the
    // failure message.
    const QString broken = walk.run(40);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}
