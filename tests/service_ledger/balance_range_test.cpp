#include "balance_range_test.h"

#include "ledger_fixture.h"

#include <QJsonDocument>
#include <QTest>
#include <QTimeZone>

namespace {

constexpr double Largest = 1e11; // the largest amount one record may carry

// One payment of the largest amount from `from` to `to` on each of count days.
TestClient::Reply moveLargest(LedgerFixture &fixture, const QString &from, const QString &to, int count,
                              qint64 firstDay)
{
    QJsonArray dates;
    for (int i = 0; i < count; ++i)
        dates.append(firstDay + i * LedgerFixture::Day);
    return fixture.write("ledger", {{"_from", from}, {"_to", to}, {"value", Largest}}, {{"date", dates}});
}

// One payment of the largest amount from the main account to Ali on each of count days.
TestClient::Reply payLargest(LedgerFixture &fixture, int count, qint64 firstDay)
{
    return moveLargest(fixture, "accounts/main", "employees/ali", count, firstDay);
}

// Reads the pushes of a payLargest of count entries: every entry, Ali and the main account.
bool readPaymentPushes(LedgerFixture &fixture, int count)
{
    QList<QJsonArray> frames;
    const auto complete = [&frames, count] {
        return LedgerFixture::pushed(frames, "ledger").size() >= count &&
               LedgerFixture::pushed(frames, "employees").contains("employees/ali") &&
               LedgerFixture::pushed(frames, "accounts").contains("accounts/main");
    };
    while (!complete()) {
        const QString frame = fixture.socket.next(60000);
        if (frame.isEmpty())
            return false;
        frames.append(QJsonDocument::fromJson(frame.toUtf8()).array());
    }
    return true;
}

} // namespace

void BalanceRangeTest::sumBeyondRangeStoresNothing_data()
{
    QTest::addColumn<int>("kept");
    QTest::addColumn<int>("added");

    // About 9,223 such amounts fill a balance.
    QTest::newRow("one write") << 0 << 10000;
    QTest::newRow("on top of kept entries") << 9000 << 300;
}

void BalanceRangeTest::sumBeyondRangeStoresNothing()
{
    QFETCH(int, kept);
    QFETCH(int, added);

    LedgerFixture fixture(allowSlowRequests);
    if (kept > 0) {
        const auto first = payLargest(fixture, kept, LedgerFixture::FirstDay);
        QVERIFY2(!first.object().contains("error"), first.body.left(200));
        QVERIFY(readPaymentPushes(fixture, kept));
    }
    const QJsonObject before = fixture.stored("employees/ali");

    const auto reply = payLargest(fixture, added, LedgerFixture::FirstDay + kept * LedgerFixture::Day);
    QCOMPARE(reply.errorCode(), "bad_request");
    QCOMPARE(fixture.all("ledger").size(), kept);
    QCOMPARE(fixture.stored("employees/ali"), before);
    QVERIFY(fixture.socket.staysQuiet(200));
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void BalanceRangeTest::backDatedBlockCannotPushLaterSumsOver()
{
    // Ali's balance climbs by 4,650 of the largest amount, then falls by 100. The same climb again,
    // dated before all of it, keeps every total and every balance of its own entries within range,
    // but would take the balances at the top of the first climb past what one holds (about 9,223
    // such amounts), leaving no page of Ali's or of the main account readable.
    constexpr int Climb = 4650;
    constexpr int Fall = 100;
    LedgerFixture fixture(allowSlowRequests);
    const auto climb = payLargest(fixture, Climb, LedgerFixture::FirstDay);
    QVERIFY2(climb.errorCode().isEmpty(), climb.body.left(200));
    QVERIFY(readPaymentPushes(fixture, Climb));
    const qint64 fallFrom = LedgerFixture::FirstDay + Climb * LedgerFixture::Day;
    const auto fall = moveLargest(fixture, "employees/ali", "accounts/main", Fall, fallFrom);
    QVERIFY2(fall.errorCode().isEmpty(), fall.body.left(200));
    fixture.frames();
    const QJsonObject before = fixture.stored("employees/ali");

    const auto reply = payLargest(fixture, Climb, LedgerFixture::FirstDay - Climb * LedgerFixture::Day);
    QCOMPARE(reply.errorCode(), "bad_request");
    QCOMPARE(fixture.all("ledger").size(), Climb + Fall);
    QCOMPARE(fixture.stored("employees/ali"), before);
    QVERIFY(fixture.socket.staysQuiet(200));
    QCOMPARE(fixture.balanceMismatches(), QStringList());
    const QJsonObject top = fall.object();
    QCOMPARE(fixture.answered(top.value("_id").toString()).value("from_balance").toDouble(),
             (Climb - 1) * Largest);
}

void BalanceRangeTest::swingWithinAMonthOrDayIsBounded()
{
    // Up to 10 trillion within a day and within a month: 100 of the largest amount. Each case in a
    // month of its own, one after the other.
    struct Case
    {
        const char *name;
        int perDay;
        int days;
        const char *error;
    };
    const Case cases[] = {{"a day at the bound", 100, 1, ""},
                          {"a day past it", 101, 1, "bad_request"},
                          {"a month at the bound", 4, 25, ""},
                          {"a month past it, no day past it", 4, 26, "bad_request"}};
    LedgerFixture fixture;
    qsizetype kept = 0;
    QDate month(2026, 1, 1);
    for (const Case &c : cases) {
        const qint64 first = month.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch();
        QJsonArray dates;
        for (int day = 0; day < c.days; ++day)
            for (int i = 0; i < c.perDay; ++i)
                dates.append(first + day * LedgerFixture::Day);
        const auto reply = fixture.write(
            "ledger", {{"_from", "accounts/main"}, {"_to", "employees/ali"}, {"value", Largest}},
            {{"date", dates}});
        QVERIFY2(reply.errorCode() == QLatin1String(c.error), c.name);
        kept += reply.errorCode().isEmpty() ? dates.size() : 0;
        QCOMPARE(fixture.all("ledger").size(), kept);
        month = month.addMonths(1);
    }
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void BalanceRangeTest::contractorCountsLinkBalancesAboveOneAmount()
{
    LedgerFixture fixture;
    const QString link = QStringLiteral("project_contractors/villa_usta");
    for (int i = 0; i < 3; ++i) {
        const auto item = fixture.write("task", {{"name", "Kaba inşaat"},
                                                 {"type", "contractor"},
                                                 {"project_id", "projects/villa"},
                                                 {"contractor_id", "contractors/usta"},
                                                 {"project_contractor_id", link},
                                                 {"amount", Largest}});
        QVERIFY2(!item.object().contains("error"), item.body);
    }
    fixture.frames();
    QCOMPARE(fixture.stored(link)["balance"].toObject()["EUR"].toDouble(), 3 * Largest);
    QCOMPARE(fixture.stored("contractors/usta")["balance"].toObject()["EUR"].toDouble(), 3 * Largest);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // Recomputing a balance that is already right stores and pushes nothing.
    const auto reply = fixture.query("contractor_update_balance", {{"contractor_id", "contractors/usta"}});
    QVERIFY2(!reply.object().contains("error"), reply.body);
    QVERIFY(fixture.socket.staysQuiet(200));
}
