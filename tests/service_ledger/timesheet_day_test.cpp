/*
 * Tests the one-timesheet-a-day rule of "record.new" through a LedgerFixture of its own per case.
 * A timesheet entry is a live ledger entry tagged "tallet", and a day is a window counted from
 * DayStart. Each data-driven case seeds ali's earlier entries straight into the store, then sends
 * one crewTimesheetWrite. It compares the reply's left-out employees (leftOutOf) and the per-day
 * counts from timesheetsPerDay with the row's expectation. Other cases refuse malformed "days"
 * windows, race two managers' writes through runAtOnce, time a 10000-date write against the same
 * write as payments, and hand a seeded random walk to TimesheetDayWalk.
 */
#include "timesheet_day_test.h"

#include "crew_writes.h"
#include "ledger_fixture.h"
#include "timesheet_day_walk.h"

#include <algorithm>
#include <limits>
#include <QElapsedTimer>
#include <QTest>

namespace {

// One hour in milliseconds; the writes below place dates at whole hours from DayStart.
constexpr qint64 Hour = 60 * 60 * 1000;
// The writer's local day: 2026-01-01 from 21:00 UTC the day before (Istanbul's midnight).
constexpr qint64 DayStart = LedgerFixture::FirstDay - 3 * Hour;
// End of the writer's day, exclusive: the rows below show DayStart itself inside the day and
// DayEnd already on the next one.
constexpr qint64 DayEnd = DayStart + LedgerFixture::Day;

using Counts = QHash<QString, int>;

// Turns bare names into "employees/<name>" ids in the same order, keeping duplicates, so a crew of
// {"ali", "veli", "ali"} sends ali twice.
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
    // Keys are the bare name for day 0 and "name+N" for later days, so an entry at DayEnd counts
    // as "ali+1". Archived entries and entries without the "tallet" tag are not counted.
    QHash<QString, int> count;
    for (const QJsonValue &value : fixture.all("ledger")) {
        const QJsonObject entry = value.toObject();
        if (entry.value("archived").toBool() || !entry.value("tags").toArray().contains("tallet"))
            continue;
        // Whole days since DayStart by integer division; for example DayStart + 26 hours gives
        // 26/24 = 1.
        const qint64 day = (qint64(entry.value("date").toDouble()) - DayStart) / LedgerFixture::Day;
        ++count[entry.value("_from").toString().section(u'/', 1) +
                (day == 0 ? QString() : "+" + QString::number(day))];
    }
    return count;
}

// A crew's write as payments of the same shape (from the employees to the main account).
QJsonObject asPayments(QJsonObject data)
{
    // Only the record's "_to" and "tags" change: date, days and "_employees" stay, so the same
    // request shape is sent without the timesheet tag.
    QJsonObject record = data.value("record").toObject();
    record.insert("_to", "accounts/main");
    record.insert("tags", QJsonArray{"payment"});
    data.insert("record", record);
    return data;
}

} // namespace

// Each row stores ali's prior entry, shaped by "before", then writes the crew at 9:00 of the day.
// It names who must be left out and the per-day counts that result.
void TimesheetDayTest::secondTimesheetOfADayIsLeftOut_data()
{
    QTest::addColumn<QJsonObject>("before"); // changes to ali's entry stored first ({} for none)
    QTest::addColumn<QStringList>("crew");
    QTest::addColumn<QStringList>("leftOut");
    QTest::addColumn<Counts>("after");
    const QStringList crew{"ali", "veli"};
    const QHash<QString, int> once{{"ali", 1}, {"veli", 1}};
    const QJsonObject none;
    // Two hours into the day, before the write's own 9:00 date, so it occupies the same day.
    const QJsonObject earlier{{"date", DayStart + 2 * Hour}};
    QTest::newRow("none that day") << none << crew << QStringList() << once;
    QTest::newRow("his timesheet earlier that day") << earlier << crew << QStringList{"ali"} << once;
    // The day's first millisecond belongs to it: an entry at DayStart already takes ali's day.
    QTest::newRow("his timesheet at the day's first millisecond")
        << QJsonObject{{"date", DayStart}} << crew << QStringList{"ali"} << once;
    // An entry at DayEnd lies on the next day, so ali is written for day 0 as well and ends with
    // one entry on each day.
    QTest::newRow("his timesheet of the next day")
        << QJsonObject{{"date", DayEnd}} << crew << QStringList()
        << QHash<QString, int>{{"ali", 1}, {"ali+1", 1}, {"veli", 1}};
    // Not tagged "tallet", so it does not take ali's day and timesheetsPerDay does not count it.
    QTest::newRow("an expense he paid that day") << QJsonObject{{"date", DayStart + 2 * Hour},
                                                                {"_to", "accounts/other_expenses"},
                                                                {"tags", QJsonArray{"expense", "yemek"}}}
                                                 << crew << QStringList() << once;
    // An archived timesheet frees its day: ali is written again.
    QTest::newRow("his archived timesheet")
        << QJsonObject{{"date", DayStart + 2 * Hour}, {"archived", true}} << crew << QStringList() << once;
    // The same employee named twice in one write: the first stays, the second is left out.
    QTest::newRow("twice in one write")
        << none << QStringList{"ali", "veli", "ali"} << QStringList{"ali"} << once;
    // Every employee of the write is left out, so nothing is stored and the answer carries no
    // "_id".
    QTest::newRow("everyone written")
        << earlier << QStringList{"ali"} << QStringList{"ali"} << QHash<QString, int>{{"ali", 1}};
    // Entries stored twice before stay as they are.
    QTest::newRow("stored twice before")
        << QJsonObject{{"date", DayStart + 2 * Hour}, {"twice", true}} << crew << QStringList{"ali"}
        << QHash<QString, int>{{"ali", 2}, {"veli", 1}};
}

// Seeds the row's prior entry, sends the write, and checks the left-out names, their dates,
// whether an entry id came back and the final per-day counts.
void TimesheetDayTest::secondTimesheetOfADayIsLeftOut()
{
    QFETCH(QJsonObject, before);
    QFETCH(QStringList, crew);
    QFETCH(QStringList, leftOut);
    QFETCH(Counts, after);
    LedgerFixture fixture(m_rows.get());
    if (!before.isEmpty()) {
        // The crew write is built only for its record template; the employees and dates passed
        // here are not used. "_from" and "value" make it ali's entry, and the row's keys then
        // override the template's.
        QJsonObject entry = crewTimesheetWrite({}, 0, 0, 0).value("record").toObject();
        entry.insert("_from", "employees/ali");
        entry.insert("value", 400);
        for (auto it = before.begin(); it != before.end(); ++it)
            entry.insert(it.key(), it.value());
        // Removed from the entry so it is not stored as a field; when set, the same entry is
        // seeded as "ledger/before0" and "ledger/before1".
        const bool twice = entry.take("twice").toBool();
        for (int copy = 0; copy < (twice ? 2 : 1); ++copy) {
            entry.insert("_id", QStringLiteral("ledger/before%1").arg(copy));
            fixture.seed(entry);
        }
    }
    // 9:00 of the day, inside the window [DayStart, DayEnd) that the write sends.
    const qint64 date = DayStart + 9 * Hour;
    const TestClient::Reply reply =
        fixture.client.run("record.new", crewTimesheetWrite(employees(crew), date, DayStart, DayEnd));
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
    const QJsonObject answer = reply.object();
    QCOMPARE(leftOutOf(answer), employees(leftOut));
    // Each left-out item reports the date of the write it came from.
    for (const QJsonValue &left : answer.value("left_out").toArray())
        QCOMPARE(left.toObject().value("date").toInteger(), date);
    // The answer is the first entry stored, or no entry when none was.
    QCOMPARE(answer.contains("_id"), crew.size() > leftOut.size());
    QCOMPARE(timesheetsPerDay(fixture), after);
}

// Ali's entries stored before (at these hours from DayStart, "ledger/before<i>"), then one write of
// his at these hours, alone (the record names him, no "_employees") or as an item, replacing some of
// those: the days stay his once, and what is left out is named.
void TimesheetDayTest::everyWriteShapeKeepsOneTimesheetADay_data()
{
    // "stored" and "hours" are hours counted from DayStart, and hour/24 picks the day: 26 is 02:00
    // of day 1. "replaces" holds indexes into "stored", and "leftOut" counts ali's left-out dates.
    QTest::addColumn<QList<int>>("stored");
    QTest::addColumn<QList<int>>("hours");
    QTest::addColumn<bool>("item");
    QTest::addColumn<QList<int>>("replaces");
    QTest::addColumn<int>("leftOut");
    QTest::addColumn<Counts>("after");
    const Counts once{{"ali", 1}};
    const Counts eachDay{{"ali", 1}, {"ali+1", 1}};
    QTest::newRow("alone, a free day") << QList<int>() << QList<int>{9} << false << QList<int>() << 0 << once;
    QTest::newRow("alone, his day taken")
        << QList<int>{2} << QList<int>{9} << false << QList<int>() << 1 << once;
    // Dates at 9 and 10 fall on one day: the first is stored, the second left out.
    QTest::newRow("alone, two dates of one day")
        << QList<int>() << QList<int>{9, 10} << false << QList<int>() << 1 << once;
    QTest::newRow("an edit keeping its day")
        << QList<int>{2} << QList<int>{9} << true << QList<int>{0} << 0 << once;
    QTest::newRow("an edit alone keeping its day")
        << QList<int>{2} << QList<int>{9} << false << QList<int>{0} << 0 << once;
    // before1 (day 1) is moved onto day 0, which before0 holds: the move is left out and before1
    // stays where it was.
    QTest::newRow("an edit onto his taken day")
        << QList<int>{2, 26} << QList<int>{9} << true << QList<int>{1} << 1 << eachDay;
    QTest::newRow("an edit alone onto his taken day")
        << QList<int>{2, 26} << QList<int>{9} << false << QList<int>{1} << 1 << eachDay;
    // Replacing before0 frees its own place, so the edit is stored even though before1 still sits
    // on that day: two entries on day 0.
    QTest::newRow("an edit keeping its day of two stored before")
        << QList<int>{2, 3} << QList<int>{9} << true << QList<int>{0} << 0 << Counts{{"ali", 2}};
    // Both new dates land on day 0, which before0 holds, so both are left out and the replaced
    // before1 stays on day 1.
    QTest::newRow("one replaced, two dates on his taken day")
        << QList<int>{2, 26} << QList<int>{9, 10} << true << QList<int>{1} << 2 << eachDay;
    // The 9:00 date takes the place of the replaced entry, and the 10:00 date on the same day is
    // left out.
    QTest::newRow("his day's entry replaced by two dates of it")
        << QList<int>{2} << QList<int>{9, 10} << true << QList<int>{0} << 1 << once;
    // Naming one entry twice in "replaces" gives the same result as naming it once.
    QTest::newRow("the same entry named twice, two dates of its day")
        << QList<int>{2} << QList<int>{9, 10} << true << QList<int>{0, 0} << 1 << once;
}

// Seeds ali's stored entries, builds dates and per-date day windows from the row's hours, and
// shapes the write as an item or as a record alone. It checks that ali is named leftOut times and
// compares the per-day counts.
void TimesheetDayTest::everyWriteShapeKeepsOneTimesheetADay()
{
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, hours);
    QFETCH(bool, item);
    QFETCH(QList<int>, replaces);
    QFETCH(int, leftOut);
    QFETCH(Counts, after);
    LedgerFixture fixture(m_rows.get());
    QJsonObject data = crewTimesheetWrite({"employees/ali"}, DayStart, DayStart, DayEnd);
    QJsonObject entry = data.value("record").toObject();
    entry.insert("_from", "employees/ali");
    entry.insert("value", 800);
    // Each stored hour becomes "ledger/before<i>", which is the id that "replaces" names.
    for (qsizetype i = 0; i < stored.size(); ++i) {
        entry.insert("_id", QStringLiteral("ledger/before%1").arg(i));
        entry.insert("date", DayStart + stored.at(i) * Hour);
        fixture.seed(entry);
    }
    QJsonArray dates;
    QJsonArray days;
    for (const int hour : std::as_const(hours)) {
        // Start of the date's own day: hour 26 gives DayStart + one Day, so its window is day 1.
        const qint64 start = DayStart + hour / 24 * LedgerFixture::Day;
        dates.append(DayStart + hour * Hour);
        days.append(QJsonArray{start, start + LedgerFixture::Day});
    }
    data.insert("date", dates);
    data.insert("days", days);
    // The alone shape: no "_employees", and the record itself names ali and the value.
    if (!item) {
        data.remove("_employees");
        QJsonObject record = data.value("record").toObject();
        record.insert("_from", "employees/ali");
        record.insert("value", 800);
        data.insert("record", record);
    }
    QJsonArray replaced;
    for (const int index : std::as_const(replaces))
        replaced.append(QStringLiteral("ledger/before%1").arg(index));
    if (!replaced.isEmpty())
        data.insert("replaces", replaced);
    const TestClient::Reply reply = fixture.client.run("record.new", data);
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
    // Builds a list holding "employees/ali" leftOut times, since only ali is written.
    QCOMPARE(leftOutOf(reply.object()), QStringList(leftOut, "employees/ali"));
    QCOMPARE(timesheetsPerDay(fixture), after);
}

void TimesheetDayTest::malformedDaysAreRefused_data()
{
    QTest::addColumn<QJsonValue>("days");
    QTest::addColumn<bool>("timesheet"); // else a payment of the same shape, whose days are checked too
    // Each row breaks the window in one way: not a list, no window for the one date, a window that
    // misses its date, a window two days long, or text bounds.
    const QList<std::pair<const char *, QJsonValue>> rows{
        {"not a list", QJsonValue("today")},
        {"one window short", QJsonValue(QJsonArray{})},
        {"a window without its date",
         QJsonValue(QJsonArray{QJsonArray{DayEnd, DayEnd + LedgerFixture::Day}})},
        {"two days long", QJsonValue(QJsonArray{QJsonArray{DayStart, DayEnd + LedgerFixture::Day}})},
        {"texts", QJsonValue(QJsonArray{QJsonArray{"a", "b"}})}};
    // Every row runs twice, as a timesheet write and as the same write turned into payments.
    for (const bool timesheet : {true, false}) {
        for (const auto &[name, days] : rows)
            QTest::addRow("%s, %s", timesheet ? "timesheet" : "payment", name) << days << timesheet;
    }
}

void TimesheetDayTest::malformedDaysAreRefused()
{
    QFETCH(QJsonValue, days);
    QFETCH(bool, timesheet);
    LedgerFixture fixture(m_rows.get());
    QJsonObject data = crewTimesheetWrite({"employees/ali"}, DayStart + 9 * Hour, DayStart, DayEnd);
    if (!timesheet)
        data = asPayments(data);
    data.insert("days", days);
    // Refused as a whole: the error is "bad_request" and the ledger holds no entry afterwards.
    QCOMPARE(fixture.client.run("record.new", data).errorCode(), QStringLiteral("bad_request"));
    QVERIFY(fixture.all("ledger").isEmpty());
}

// Two writers (two windows or offices, each its own user) save overlapping crews of the same day at
// the same moment, round after round on days of their own: every employee is stored once a day, and
// those both sent are named as left out by whichever writer came second.
void TimesheetDayTest::writersAtTheSameMomentStoreEachOnce()
{
    LedgerFixture fixture;
    const QStringList crew = employees({"ali", "ayse", "veli"});
    const QString domain = fixture.company.domain;
    // Two manager users of one company, one token for each writer.
    const QByteArray tokens[2] = {fixture.service.createUser(domain, {"manager"}).token,
                                  fixture.service.createUser(domain, {"manager"}).token};
    constexpr int Rounds = 12;
    for (int round = 0; round < Rounds; ++round) {
        const qint64 start = DayStart + round * LedgerFixture::Day;
        // The overlap rotates through the crew: round 0 sends ayse and ali, round 1 veli and ayse,
        // round 2 ali and veli.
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
            // Which writer lost the race varies from run to run, so the left-out names of both
            // answers are pooled and sorted before they are compared.
            named += leftOutOf(answer);
        }
        named.sort();
        QStringList expected = both;
        expected.sort();
        QCOMPARE(named, expected);
    }
    const QHash<QString, int> perDay = timesheetsPerDay(fixture);
    // 12 rounds × 3 employees give 36 day keys, and each must hold exactly one entry.
    QCOMPARE(perDay.size(), Rounds * crew.size());
    for (auto it = perDay.cbegin(); it != perDay.cend(); ++it)
        QVERIFY2(it.value() == 1, qPrintable(it.key()));
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// One employee's daily entries of 27 years at once (the most one request stores): as timesheet
// entries they cost about what the same write costs as payments, the day rule a lookup per date.
void TimesheetDayTest::ruleCostsAboutWhatTheWriteCosts()
{
    LedgerFixture fixture(m_rows.get());
    // 10000 daily dates, about 27 years, each sent with its own one-day window.
    constexpr int Dates = 10000;
    QJsonArray dates;
    QJsonArray days;
    for (int i = 0; i < Dates; ++i) {
        const qint64 start = DayStart + i * LedgerFixture::Day;
        dates.append(start + 9 * Hour);
        days.append(QJsonArray{start, start + LedgerFixture::Day});
    }
    QByteArray failed; // the answer of a write that did not store every date
    // Answers the write's milliseconds, or -1 when it failed or left any date out; the reply's
    // first 300 bytes then go to `failed` for the message.
    const auto timed = [&](const QString &employee, bool timesheet) {
        QJsonObject data = crewTimesheetWrite({employee}, DayStart, DayStart, DayEnd);
        if (!timesheet)
            data = asPayments(data);
        data.insert("date", dates);
        data.insert("days", days);
        QElapsedTimer clock;
        clock.start();
        const TestClient::Reply reply = fixture.client.run("record.new", data);
        const qint64 elapsed = clock.elapsed();
        if (reply.errorCode().isEmpty() && !reply.object().contains("left_out"))
            return elapsed;
        failed = reply.body.left(300);
        return qint64(-1);
    };
    // The quicker of two of each, taken in turns (for two employees: a day holds one timesheet
    // each), so that a moment of another program's load on the machine does not decide.
    qint64 payments = std::numeric_limits<qint64>::max();
    qint64 timesheets = payments;
    // Per employee, the payment write comes first, since it does not take a timesheet day, and the
    // timesheet write follows.
    for (const QString employee : {"employees/veli", "employees/ali"}) {
        const qint64 paid = timed(employee, false);
        const qint64 worked = timed(employee, true);
        qInfo("%d dates: %lld ms as payments, %lld ms as timesheet entries", Dates, paid, worked);
        QVERIFY2(paid >= 0 && worked >= 0, failed.constData());
        payments = std::min(payments, paid);
        timesheets = std::min(timesheets, worked);
    }
    // Timesheet writes may take at most twice the time of the quicker payment write.
    QCOMPARE_LE(timesheets, 2 * payments);
}

void TimesheetDayTest::randomWritesKeepOneTimesheetADay_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 7") << 7u;
    QTest::newRow("seed 96") << 96u;
    // An extra row comes from CORVANA_WALK_SEED; when it is unset or zero, no extra row is added.
    if (const quint32 more = qEnvironmentVariableIntValue("CORVANA_WALK_SEED"))
        QTest::addRow("seed %u", more) << more;
}

// Two writers of one company at once, writes of every shape (see TimesheetDayWalk).
void TimesheetDayTest::randomWritesKeepOneTimesheetADay()
{
    QFETCH(quint32, seed);
    qInfo("seed %u (CORVANA_WALK_SEED=%u runs it again)", seed, seed);
    LedgerFixture fixture(m_rows.get());
    const QString domain = fixture.company.domain;
    TimesheetDayWalk walk(
        seed, fixture.service, domain,
        {{fixture.service.url(), fixture.service.createUser(domain, {"manager"}).token, {}, {}},
         {fixture.service.url(), fixture.service.createUser(domain, {"manager"}).token, {}, {}}});
    // Answers a description of what went wrong, empty when every step held.
    const QString broken = walk.run(40);
    QVERIFY2(broken.isEmpty(), qPrintable(broken));
}
