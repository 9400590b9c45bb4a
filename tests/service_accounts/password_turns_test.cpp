#include "password_turns_test.h"

#include "accounts/lane_recency.h"
#include "accounts/password_hasher.h"
#include "accounts/password_turns.h"
#include "accounts/password_work.h"

#include "test_service.h"

#include <deque>
#include <QMutex>
#include <QScopeGuard>
#include <QTest>

namespace {

// A request's password work with one job recorded: a new hash of password, or, with storedHash, a
// check of password against it (an empty one: an unknown user's).
struct Work
{
    QString name;
    PasswordWork passwords;

    Work(const QString &lane, const QString &name, int failures = 0, bool proven = false) : name(name)
    {
        passwords.setLane(lane);
        passwords.setRecentFailures(failures);
        passwords.setProven(proven);
    }
    void hash(const QString &password)
    {
        QVERIFY_THROWS_EXCEPTION(PasswordWork::Pending, passwords.hash(password));
    }
    void check(const QByteArray &storedHash, const QString &password)
    {
        QVERIFY_THROWS_EXCEPTION(PasswordWork::Pending, passwords.verify(storedHash, password));
    }
};

// Posts each work's turn; answers the names in the order their turns ended (on the workers, or here),
// and into endedBeforeLast, when given, how many had ended before the last was posted.
QStringList turnsOf(PasswordTurns &turns, std::deque<Work> &works, qsizetype *endedBeforeLast = nullptr)
{
    QMutex mutex;
    QStringList ended;
    const auto endedSoFar = [&] {
        const QMutexLocker lock(&mutex);
        return ended;
    };
    for (Work &work : works) {
        if (endedBeforeLast && &work == &works.back())
            *endedBeforeLast = endedSoFar().size();
        turns.post(
            work.passwords,
            [&] {
                const QMutexLocker lock(&mutex);
                ended << work.name;
            },
            [] { return false; });
    }
    [&] { QTRY_COMPARE_WITH_TIMEOUT(endedSoFar().size(), qsizetype(works.size()), 60000); }();
    return endedSoFar();
}

} // namespace

// Hashes of the least cost, as a test service makes, unless a test asks for more.
void PasswordTurnsTest::init()
{
    PasswordHasher::setCost(TestPasswordHash::passes, TestPasswordHash::memory);
}

void PasswordTurnsTest::lanesTakeTurns_data()
{
    QTest::addColumn<int>("workers");
    QTest::addColumn<int>("flooders");       // lanes that post many turns first
    QTest::addColumn<int>("flooderFailed");  // their addresses' failed sign-ins lately
    QTest::addColumn<bool>("flooderProven"); // with proofs of their own accounts' sign-ins
    QTest::addColumn<bool>("lastProven");    // the last lane's sign-in, likewise
    QTest::addColumn<int>("within");         // the turns that may end before the last lane's
    QTest::newRow("one company's sign-ins, one worker") << 1 << 1 << 0 << false << false << 2;
    QTest::newRow("one company's sign-ins, two workers") << 2 << 1 << 0 << false << false << 3;
    QTest::newRow("three companies' sign-ins") << 2 << 3 << 0 << false << false << 6;
    QTest::newRow("guessers' sign-ins") << 2 << 3 << 2 << false << false << 2;
    QTest::newRow("new names, returning user") << 2 << 16 << 0 << false << true << 3;
    QTest::newRow("proven sign-ins, returning user") << 2 << 3 << 0 << true << true << 6;
    QTest::newRow("proven sign-ins, user from a new place") << 2 << 1 << 0 << true << false << 3;
    QTest::newRow("proven sign-ins of many companies, returning user") << 2 << 16 << 0 << true << true << 3;
}

void PasswordTurnsTest::lanesTakeTurns()
{
    QFETCH(int, workers);
    QFETCH(int, flooders);
    QFETCH(int, flooderFailed);
    QFETCH(bool, flooderProven);
    QFETCH(bool, lastProven);
    QFETCH(int, within);
    // Many requests in the flooding lanes (one company's users, from many addresses), then one from
    // another company: its turn comes after a few of theirs, not after all of them.
    PasswordTurns turns(workers);
    std::deque<Work> works;
    for (int n = 0; n < 16; ++n) {
        for (int lane = 0; lane < flooders; ++lane) {
            works.emplace_back(QStringLiteral("company/FLOOD%1").arg(lane), QStringLiteral("flood"),
                               flooderFailed, flooderProven);
            works.back().hash(QStringLiteral("parola-%1").arg(n));
        }
    }
    works.emplace_back(QStringLiteral("manager:mudur@example.com"), QStringLiteral("bystander"), 0,
                       lastProven);
    works.back().hash(QStringLiteral("mudur-parola"));
    // Counted from the bystander's posting: on a loaded machine the workers may end some of the
    // flood's turns while the test is still posting the others.
    qsizetype endedBefore = 0;
    const QStringList ended = turnsOf(turns, works, &endedBefore);
    QVERIFY2(ended.indexOf("bystander") - endedBefore <= within,
             qPrintable(QStringLiteral("%1 (%2 ended before it came)").arg(ended.join(u' ')).arg(endedBefore)));
}

void PasswordTurnsTest::unknownUserHoldsAWorker()
{
    // Each worker holds one check at a time, whether the user exists or not: an unknown user's check
    // keeps a known user's waiting, as long as a hash of the cost measured lately takes, though the
    // known user's own hash costs much less.
    const QByteArray cheapHash = PasswordHasher::hash(QStringLiteral("ucuz-parola"));
    PasswordHasher::setCost(Config().passwordHashPasses, Config().passwordHashMemory);
    const auto restoreCost = qScopeGuard([this] { init(); });
    PasswordTurns turns(1);
    std::deque<Work> measured;
    measured.emplace_back(QStringLiteral("client/127.0.0.2"), QStringLiteral("measured"));
    measured.back().hash(QStringLiteral("ölçü-parola"));
    turnsOf(turns, measured);

    std::deque<Work> works;
    works.emplace_back(QStringLiteral("manager:kimse@example.com"), QStringLiteral("unknown"));
    works.back().check(QByteArray(), QStringLiteral("parola"));
    works.emplace_back(QStringLiteral("manager:patron@example.com"), QStringLiteral("known"));
    works.back().check(cheapHash, QStringLiteral("ucuz-parola"));
    QCOMPARE(turnsOf(turns, works), (QStringList{"unknown", "known"}));
    QCOMPARE(works.front().passwords.verify(QByteArray(), QStringLiteral("parola")), false);
    QCOMPARE(works.back().passwords.verify(cheapHash, QStringLiteral("ucuz-parola")), true);
}

void PasswordTurnsTest::recencyFades_data()
{
    QTest::addColumn<QList<qint64>>("added"); // the minutes at which the lane asked
    QTest::addColumn<qint64>("at");           // the minute it is read
    QTest::addColumn<double>("value");
    QTest::newRow("never") << QList<qint64>{} << qint64(0) << 0.0;
    QTest::newRow("once, now") << QList<qint64>{0} << qint64(0) << 1.0;
    QTest::newRow("once, an hour ago") << QList<qint64>{0} << qint64(60) << 0.5;
    QTest::newRow("four times, two hours ago") << QList<qint64>{0, 0, 0, 0} << qint64(120) << 1.0;
    QTest::newRow("an hour apart") << QList<qint64>{0, 60} << qint64(60) << 1.5;
    QTest::newRow("read before the last") << QList<qint64>{60} << qint64(0) << 1.0;
    QTest::newRow("a clock set back") << QList<qint64>{60, 0} << qint64(60) << 2.0;
}

void PasswordTurnsTest::recencyFades()
{
    QFETCH(QList<qint64>, added);
    QFETCH(qint64, at);
    QFETCH(double, value);
    constexpr qint64 Minute = 60 * 1000;
    LaneRecency recency(std::chrono::hours(1));
    for (const qint64 minute : added)
        recency.add(QStringLiteral("company/A"), minute * Minute);
    QCOMPARE(recency.value(QStringLiteral("company/A"), at * Minute), value);
    QCOMPARE(recency.value(QStringLiteral("company/B"), at * Minute), 0.0);
}
