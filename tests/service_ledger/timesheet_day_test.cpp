#include "timesheet_day_test.h"

#include "crew_writes.h"
#include "ledger_fixture.h"

#include <QTest>

namespace {

constexpr qint64 Hour = 60 * 60 * 1000;
// The writer's local day: 2026-01-01 from 21:00 UTC the day before (Istanbul's midnight).
constexpr qint64 DayStart = LedgerFixture::FirstDay - 3 * Hour;
constexpr qint64 DayEnd = DayStart + LedgerFixture::Day;

using Counts = QHash<QString, int>;

QStringList employees(const QStringList &names)
{
    QStringList ids;
    for (const QString &name : names)
        ids.append("employees/" + name);
    return ids;
}

// The live timesheet entries of each employee (by name) on each day counted from DayStart.
QHash<QString, int> timesheetsPerDay(LedgerFixture &fixture)
{
    QHash<QString, int> count;
    for (const QJsonValue &value : fixture.all("ledger")) {
        const QJsonObject entry = value.toObject();
        if (entry.value("archived").toBool() || !entry.value("tags").toArray().contains("tallet"))
            continue;
        const qint64 day = (qint64(entry.value("date").toDouble()) - DayStart) / LedgerFixture::Day;
        ++count[entry.value("_from").toString().section(u'/', 1) +
                (day == 0 ? QString() : "+" + QString::number(day))];
    }
    return count;
}

} // namespace

void TimesheetDayTest::secondTimesheetOfADayIsLeftOut_data()
{
    QTest::addColumn<QJsonObject>("before"); // changes to ali's entry stored first ({} for none)
    QTest::addColumn<QStringList>("crew");
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<Counts>("after");
    const QStringList crew{"ali", "veli"};
    const QHash<QString, int> once{{"ali", 1}, {"veli", 1}};
    const QJsonObject none;
    const QJsonObject earlier{{"date", DayStart + 2 * Hour}};
    QTest::newRow("none that day") << none << crew << QStringList() << once;
    QTest::newRow("his timesheet earlier that day") << earlier << crew << QStringList{"ali"} << once;
    QTest::newRow("his timesheet at the day's first millisecond")
        << QJsonObject{{"date", DayStart}} << crew << QStringList{"ali"} << once;
    QTest::newRow("his timesheet of the next day")
        << QJsonObject{{"date", DayEnd}} << crew << QStringList()
        << QHash<QString, int>{{"ali", 1}, {"ali+1", 1}, {"veli", 1}};
    QTest::newRow("an expense he paid that day") << QJsonObject{{"date", DayStart + 2 * Hour},
                                                                {"_to", "accounts/other_expenses"},
                                                                {"tags", QJsonArray{"expense", "yemek"}}}
                                                 << crew << QStringList() << once;
    QTest::newRow("his archived timesheet")
        << QJsonObject{{"date", DayStart + 2 * Hour}, {"archived", true}} << crew << QStringList() << once;
    QTest::newRow("twice in one write")
        << none << QStringList{"ali", "veli", "ali"} << QStringList{"ali"} << once;
    QTest::newRow("everyone written")
        << earlier << QStringList{"ali"} << QStringList{"ali"} << QHash<QString, int>{{"ali", 1}};
    // Entries stored twice before stay as they are.
    QTest::newRow("stored twice before")
        << QJsonObject{{"date", DayStart + 2 * Hour}, {"twice", true}} << crew << QStringList{"ali"}
        << QHash<QString, int>{{"ali", 2}, {"veli", 1}};
}

void TimesheetDayTest::secondTimesheetOfADayIsLeftOut()
{
    QFETCH(QJsonObject, before);
    QFETCH(QStringList, crew);
    QFETCH(QStringList, leftOut);
    QFETCH(Counts, after);
    LedgerFixture fixture(m_rows.get());
    if (!before.isEmpty()) {
        QJsonObject entry = crewTimesheetWrite({}, 0, 0, 0).value("record").toObject();
        entry.insert("_from", "employees/ali");
        entry.insert("value", 400);
        for (auto it = before.begin(); it != before.end(); ++it)
            entry.insert(it.key(), it.value());
        const bool twice = entry.take("twice").toBool();
        for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
            entry.insert("_id", QStringLiteral("ledger/before%1").arg(copy));
            fixture.seed(entry);
        }
    }
    const qint64 date = DayStart + 9 * Hour;
    const TestClient::Reply reply =
        fixture.client.run("record.new", crewTimesheetWrite(employees(crew), date, DayStart, DayEnd));
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
    const QJsonObject answer = reply.object();
    QCOMPARE(leftOutOf(answer), employees(leftOut));
    for (const QJsonValue &left : answer.value("left_out").toArray())
        QCOMPARE(left.toObject().value("date").toInteger(), date);
    // The answer is the first entry stored, or no entry when none was.
    QCOMPARE(answer.contains("_id"), crew.size() > leftOut.size());
    QCOMPARE(timesheetsPerDay(fixture), after);
}

void TimesheetDayTest::malformedDaysAreRefused_data()
{
    QTest::addColumn<QJsonValue>("days");
    QTest::newRow("not a list") << QJsonValue("today");
    QTest::newRow("one window short") << QJsonValue(QJsonArray{});
    QTest::newRow("a window without its date")
        << QJsonValue(QJsonArray{QJsonArray{DayEnd, DayEnd + LedgerFixture::Day}});
    QTest::newRow("two days long") << QJsonValue(
        QJsonArray{QJsonArray{DayStart, DayEnd + LedgerFixture::Day}});
    QTest::newRow("texts") << QJsonValue(QJsonArray{QJsonArray{"a", "b"}});
}

void TimesheetDayTest::malformedDaysAreRefused()
{
    QFETCH(QJsonValue, days);
    LedgerFixture fixture(m_rows.get());
    QJsonObject data = crewTimesheetWrite({"employees/ali"}, DayStart + 9 * Hour, DayStart, DayEnd);
    data.insert("days", days);
    QCOMPARE(fixture.client.run("record.new", data).errorCode(), QStringLiteral("bad_request"));
    QVERIFY(timesheetsPerDay(fixture).isEmpty());
}

// Two writers (two windows or offices, each its own user) save overlapping crews of the same day at
// the same moment, round after round on days of their own: every employee is stored once a day, and
// those both sent are named as left out by whichever writer came second.
void TimesheetDayTest::writersAtTheSameMomentStoreEachOnce()
{
    LedgerFixture fixture;
    const QStringList crew = employees({"ali", "ayse", "veli"});
    const QString domain = fixture.company.domain;
    const QByteArray tokens[2] = {fixture.service.createUser(domain, {"manager"}).token,
                                  fixture.service.createUser(domain, {"manager"}).token};
    constexpr int Rounds = 12;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 start = DayStart + round * LedgerFixture::Day;
        const QStringList both{crew.at((round + 1) % 3), crew.at(round % 3)};
        const QList<QJsonObject> answers =
            runAtOnce({{fixture.service.url(), tokens[0], "record.new",
                        crewTimesheetWrite(crew, start + 9 * Hour, start, start + LedgerFixture::Day)},
                       {fixture.service.url(), tokens[1], "record.new",
                        crewTimesheetWrite(both, start + 10 * Hour, start, start + LedgerFixture::Day)}});
        QStringList named;
        for (const QJsonObject &answer : answers) {
            QVERIFY2(!answer.isEmpty() && !answer.contains("error"),
                     qPrintable(answer.value("error").toString()));
            named += leftOutOf(answer);
        }
        named.sort();
        QStringList expected = both;
        expected.sort();
        QCOMPARE(named, expected);
    }
    const QHash<QString, int> perDay = timesheetsPerDay(fixture);
    QCOMPARE(perDay.size(), Rounds * crew.size());
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}
