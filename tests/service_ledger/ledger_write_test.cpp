/*
 * Drives the service's ledger through its client protocol and checks what it stores, answers and
 * pushes over the socket. Most cases build a LedgerFixture, write through `write` or `book`, and
 * then inspect the stored records, the frames pushed since the previous `frames()` call, and the
 * answers `answered` gives. Many cases read `frames()` once before the step under test, so that
 * the next read holds only that step's pushes. Nearly every case ends with `balanceMismatches()`
 * returning an empty list, so the stored running balances must agree with a recomputation after
 * each kind of write.
 */
#include "ledger_write_test.h"

#include "ledger_fixture.h"
#include "protocol/action_registry.h"
#include "service.h"
#include "utils/clock.h"

#include <algorithm>
#include <QJsonDocument>
#include <QSet>
#include <QTest>
#include <QTimeZone>

namespace {

// A timesheet template whose `_to` is the claims account and which is tagged "tallet"; `_from`,
// `value` and `hourly_wage` come from each `_employees` item of a bulk write.
QJsonObject timesheet(const char *currency = "USD")
{
    return {{"_to", "accounts/claims"},           {"currency", currency},  {"tags", QJsonArray{"tallet"}},
            {"project_link_id", "projects/okul"}, {"start_time", "08:00"}, {"end_time", "17:00"}};
}

// The first and the last millisecond an entry may be dated: 1900-01-01 and 2200-12-31, UTC.
constexpr qint64 FirstDateMs = -2208988800000;
constexpr qint64 EndDateMs = 7289654400000; // 2201-01-01T00:00Z

// One `_employees` item that books `value` for the employee, with `hourly_wage` set to an eighth
// of it; for example, 80 gives 10.
QJsonObject wage(const char *employee, double value)
{
    return {{"_from", QStringLiteral("employees/%1").arg(employee)},
            {"hourly_wage", value / 8},
            {"value", value}};
}

} // namespace

// Two dates times three employees make six entries from a single request, and the test checks that
// they arrive in exactly one ledger frame.
void LedgerWriteTest::bulkWriteStoresAndPushesAtOnce()
{
    LedgerFixture fixture;
    QJsonObject record = timesheet("USD");
    // What the service owns is never taken from the client.
    record.insert("_id", "ledger/forged");
    record.insert("_key", "forged");
    record.insert("from_balance", 999);
    record.insert("to_balance", 999);
    const auto reply = fixture.write(
        "ledger", record,
        {{"date", QJsonArray{LedgerFixture::FirstDay, LedgerFixture::FirstDay + LedgerFixture::Day}},
         {"_employees", QJsonArray{wage("ali", 80), wage("ayse", 100.5), wage("veli", 120.25)}}});

    // The reply holds one entry, the first by date, of the first employee: ali's 80 on FirstDay,
    // so ali's from_balance is -80.
    const QJsonObject first = reply.object();
    QVERIFY2(!first.contains("error"), reply.body);
    QVERIFY(first.value("_id").toString() != "ledger/forged");
    QCOMPARE(first.value("_from").toString(), "employees/ali");
    QCOMPARE(first.value("date").toInteger(), LedgerFixture::FirstDay);
    QCOMPARE(first.value("from_balance").toDouble(), -80.0);

    const QList<QJsonArray> frames = fixture.frames();
    const auto ledgerFrames = std::count_if(
        frames.begin(), frames.end(), [](const QJsonArray &f) { return f.at(0) == QJsonValue("ledger"); });
    // A bulk write must go out as one frame rather than one frame per entry.
    QCOMPARE(ledgerFrames, 1);
    const QHash<QString, QJsonObject> entries = LedgerFixture::pushed(frames, "ledger");
    QCOMPARE(entries.size(), 6);
    QCOMPARE(fixture.all("ledger").size(), 6);
    for (const QJsonObject &entry : entries) {
        QCOMPARE(entry.value("currency").toString(), "USD");
        QCOMPARE(entry.value("start_time").toString(), "08:00");
    }

    const QHash<QString, QJsonObject> employees = LedgerFixture::pushed(frames, "employees");
    QCOMPARE(employees.size(), 3);
    // Each employee is charged twice, once per date: ali gives 2×80=160, ayse 2×100.5=201, veli
    // 2×120.25=240.5. A currency that was never booked, TRY here, reads as 0.
    QCOMPARE(employees["employees/ali"]["balance"].toObject()["USD"].toDouble(), -160.0);
    QCOMPARE(employees["employees/ayse"]["balance"].toObject()["USD"].toDouble(), -201.0);
    QCOMPARE(employees["employees/veli"]["balance"].toObject()["USD"].toDouble(), -240.5);
    QCOMPARE(employees["employees/ali"]["balance"].toObject()["TRY"].toDouble(), 0.0);
    // The claims account receives every entry: 160+201+240.5=601.5.
    QCOMPARE(
        LedgerFixture::pushed(frames, "accounts")["accounts/claims"]["balance"].toObject()["USD"].toDouble(),
        601.5);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void LedgerWriteTest::storedValuesAgreeWithBalances()
{
    // Amounts below the unit of the balances, many times over, then one with more digits.
    LedgerFixture fixture(allowSlowRequests);
    // Ten thousand consecutive dates, so the single record template becomes 10,000 entries of
    // 0.00004 each.
    QJsonArray dates;
    for (int i = 0; i < 10000; ++i)
        dates.append(LedgerFixture::FirstDay + i);
    const QJsonObject tiny{{"_from", "accounts/main"},
                           {"_to", "accounts/bank"},
                           {"value", 0.00004},
                           {"currency", "TRY"},
                           {"tags", QJsonArray{"payment"}}};
    // This is one request; the error check covers all 10,000 entries together.
    QVERIFY(!fixture.write("ledger", tiny, {{"date", dates}}).object().contains("error"));
    QVERIFY(!fixture
                 .book("accounts/main", "accounts/bank", 0.123456, "TRY",
                       LedgerFixture::FirstDay + LedgerFixture::Day)
                 .object()
                 .contains("error"));

    // The sum of the stored values must equal the balance. A balance that added the unrounded
    // amounts would reach 0.4+0.123456, which differs from the stored sum.
    double stored = 0;
    for (const QJsonValue &entry : fixture.all("ledger"))
        stored += entry["value"].toDouble();
    const double balance = fixture.stored("accounts/bank")["balance"].toObject()["TRY"].toDouble();
    // 0.123456 rounds to 0.1235 at four places, and the expected balance also requires each
    // 0.00004 to count as nothing.
    QCOMPARE(balance, 0.1235);
    QCOMPARE(stored, balance);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void LedgerWriteTest::halfwayAmountsRoundAwayFromZero_data()
{
    // Each amount lies half-way between two units of 1/10,000 as written, though the nearest
    // double of some lies a hair below (0.00015 is 1.4999…e-4).
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("stored");
    QTest::newRow("0.00015") << 0.00015 << 0.0002;
    QTest::newRow("-0.00015") << -0.00015 << -0.0002;
    QTest::newRow("0.00145") << 0.00145 << 0.0015;
    QTest::newRow("0.02005") << 0.02005 << 0.0201;
    QTest::newRow("0.00025") << 0.00025 << 0.0003;
    QTest::newRow("1234567.00015") << 1234567.00015 << 1234567.0002;
    // This row sits just below half-way and must round down to 0.0001, so the rounding may not
    // nudge every near-half value upward.
    QTest::newRow("0.00014999") << 0.00014999 << 0.0001;
}

// Each amount is checked in three places after rounding: the write's reply, the stored entry, and
// the bank account's balance.
void LedgerWriteTest::halfwayAmountsRoundAwayFromZero()
{
    QFETCH(double, value);
    QFETCH(double, stored);
    LedgerFixture fixture(m_rows.get());
    const QJsonObject answer =
        fixture.book("accounts/main", "accounts/bank", value, "TRY", LedgerFixture::FirstDay).object();
    QVERIFY2(!answer.contains("error"), qPrintable(QJsonDocument(answer).toJson()));
    QCOMPARE(answer["value"].toDouble(), stored);
    QCOMPARE(fixture.all("ledger").first()["value"].toDouble(), stored);
    QCOMPARE(fixture.stored("accounts/bank")["balance"].toObject()["TRY"].toDouble(), stored);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// Each row is one bad request. It pairs a record with the extra request members (dates, items,
// replaces) that it is sent with.
void LedgerWriteTest::invalidWriteStoresNothing_data()
{
    QTest::addColumn<QJsonObject>("record");
    QTest::addColumn<QJsonObject>("extra");

    const QJsonObject oneDay{{"date", QJsonArray{LedgerFixture::FirstDay}}};
    const QJsonObject payment{{"_from", "accounts/main"}, {"_to", "employees/ali"}, {"value", 100}};
    // Returns a copy of the record with one member set or replaced. A null QJsonValue stands for a
    // missing `_from`.
    const auto with = [](QJsonObject record, const char *member, const QJsonValue &value) {
        record.insert(QLatin1String(member), value);
        return record;
    };
    QTest::newRow("unknown _to") << with(payment, "_to", "employees/nobody") << oneDay;
    QTest::newRow("missing _from") << with(payment, "_from", QJsonValue()) << oneDay;
    QTest::newRow("same endpoints") << with(payment, "_to", "accounts/main") << oneDay;
    // The test seeds `employees/foreign` into a second company, so this id exists but belongs to
    // another domain.
    QTest::newRow("another company's employee") << with(payment, "_to", "employees/foreign") << oneDay;
    QTest::newRow("not an endpoint collection") << with(payment, "_to", "task/not_an_endpoint") << oneDay;
    QTest::newRow("unknown currency") << with(payment, "currency", "GBP") << oneDay;
    QTest::newRow("value as text") << with(payment, "value", "100") << oneDay;
    // A text value and a value of 1e15 are both refused, so `value` must be a number and must stay
    // below that size.
    QTest::newRow("value out of range") << with(payment, "value", 1e15) << oneDay;
    QTest::newRow("no dates") << payment << QJsonObject{{"date", QJsonArray{}}};
    QTest::newRow("fractional date") << payment << QJsonObject{{"date", QJsonArray{1.5}}};
    // One millisecond before FirstDateMs is refused. So is EndDateMs itself;
    // datesAtTheBoundsAreKept books the millisecond just before it.
    QTest::newRow("date before 1900") << payment << QJsonObject{{"date", QJsonArray{FirstDateMs - 1}}};
    QTest::newRow("date after 2200") << payment << QJsonObject{{"date", QJsonArray{EndDateMs}}};
    QTest::newRow("archived as text") << with(payment, "archived", "true") << oneDay;
    QTest::newRow("second item unknown")
        << timesheet()
        << QJsonObject{
               {"date", QJsonArray{LedgerFixture::FirstDay, LedgerFixture::FirstDay + LedgerFixture::Day}},
               {"_employees", QJsonArray{wage("ali", 80), wage("nobody", 80)}}};
    QTest::newRow("item with unknown currency")
        << timesheet()
        << QJsonObject{{"date", QJsonArray{LedgerFixture::FirstDay}},
                       {"_employees", QJsonArray{with(wage("ali", 80), "currency", "XYZ")}}};
    // 10,001 items with one date each must be refused as a whole. One template with 10,000 dates
    // is accepted in storedValuesAgreeWithBalances.
    QTest::newRow("too many records")
        << timesheet()
        << QJsonObject{{"date", QJsonArray{LedgerFixture::FirstDay}}, {"_employees", [] {
                                                                           QJsonArray items;
                                                                           for (int i = 0; i < 10001; ++i)
                                                                               items.append(wage("ali", 1));
                                                                           return items;
                                                                       }()}};
}

// After any refusal nothing is stored and nothing is pushed within 200 ms, including the rows
// where the first item alone would have been valid.
void LedgerWriteTest::invalidWriteStoresNothing()
{
    QFETCH(QJsonObject, record);
    QFETCH(QJsonObject, extra);

    LedgerFixture fixture(m_rows.get());
    // The second company exists only to own `employees/foreign` for the "another company's
    // employee" row.
    const TestService::Company other = fixture.service.createCompany();
    fixture.service.seed(other.domain, {{"_id", "employees/foreign"}, {"_key", "foreign"}});
    const auto reply = fixture.write("ledger", record, extra);
    QCOMPARE(reply.errorCode(), "bad_request");
    QCOMPARE(fixture.all("ledger").size(), 0);
    QVERIFY(fixture.socket.staysQuiet(200));
}

// The two extreme accepted dates, FirstDateMs and EndDateMs - 1, are both stored, and the balances
// still agree.
void LedgerWriteTest::datesAtTheBoundsAreKept()
{
    LedgerFixture fixture;
    const auto reply =
        fixture.write("ledger", {{"_from", "accounts/main"}, {"_to", "employees/ali"}, {"value", 5}},
                      {{"date", QJsonArray{FirstDateMs, EndDateMs - 1}}});
    QVERIFY2(reply.errorCode().isEmpty(), reply.body);
    // The reply is the earlier entry, so the employee's to_balance is just its own 5.
    QCOMPARE(reply.object().value("to_balance").toDouble(), 5.0);
    QCOMPARE(fixture.all("ledger").size(), 2);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void LedgerWriteTest::newEntryIsNeverStoredArchived_data()
{
    // Whose write it is: a manager's edit, or a sub-user who may book only his own timesheets.
    QTest::addColumn<QStringList>("roles");
    QTest::addColumn<bool>("edit");
    QTest::newRow("own timesheet of a sub-user") << QStringList{"self_tallet"} << false;
    QTest::newRow("edit by the manager") << QStringList() << true;
}

// A new record sent with `archived` true is refused, whether a sub-user books it or a manager
// sends it as an edit. The live entry, the employee and the socket all stay as they were.
void LedgerWriteTest::newEntryIsNeverStoredArchived()
{
    QFETCH(QStringList, roles);
    QFETCH(bool, edit);
    LedgerFixture fixture;
    const QString employee = QStringLiteral("employees/veli");
    const QString live =
        fixture.book(employee, "accounts/claims", 1500, "TRY", LedgerFixture::FirstDay, {"tallet"})
            .object()["_id"]
            .toString();
    // Discards the frames of the setup booking, so that staysQuiet below checks only the refused
    // write.
    fixture.frames();
    const QJsonArray before = fixture.all("ledger");
    const QJsonObject employeeBefore = fixture.stored(employee);

    TestClient client(fixture.service.url(), fixture.service.token());
    // The sub-user's token is tied to the employee whose timesheet it books; an empty role list
    // keeps the manager's token.
    if (!roles.isEmpty())
        client.setToken(fixture.service.createUser(fixture.service.company().domain, roles, employee).token);
    QJsonObject record{{"_from", employee},
                       {"_to", "accounts/claims"},
                       {"value", 250000},
                       {"currency", "TRY"},
                       {"tags", QJsonArray{"tallet"}},
                       {"start_time", "08:00"},
                       {"end_time", "17:00"},
                       {"archived", true}};
    QJsonObject data{{"collection", "ledger"},
                     {"record", record},
                     {"date", QJsonArray{LedgerFixture::FirstDay + LedgerFixture::Day}}};
    // Only the manager row names the live entry as replaced. A refusal there must therefore leave
    // that entry live.
    if (edit)
        data.insert("replaces", QJsonArray{live});
    QCOMPARE(client.run("record.new", data).errorCode(), "bad_request");
    QCOMPARE(fixture.all("ledger"), before);
    QCOMPARE(fixture.stored(employee), employeeBefore);
    QVERIFY(fixture.socket.staysQuiet(200));
    // The live entry still counts once: veli is charged 1500.
    QCOMPARE(fixture.answered(live).value("from_balance").toDouble(), -1500.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// A back-dated entry's own balances count only earlier same-currency entries. Later entries are
// not rewritten, but they are answered with balances that include it.
void LedgerWriteTest::backDatedEntryCorrectsLaterBalances()
{
    LedgerFixture fixture;
    const QString later = fixture
                              .book("accounts/main", "employees/ali", 100, "TRY",
                                    LedgerFixture::FirstDay + 3 * LedgerFixture::Day)
                              .object()
                              .value("_id")
                              .toString();
    // The EUR entry dated before the new one must not enter the TRY balances; its effect shows
    // only in ali's EUR balance of 7.
    fixture.book("accounts/main", "employees/ali", 7, "EUR",
                 LedgerFixture::FirstDay + LedgerFixture::Day); // another currency
    fixture.frames();
    const QJsonObject laterAsStored = fixture.stored(later);

    const QJsonObject earlier = fixture
                                    .book("accounts/main", "employees/ali", 50.25, "TRY",
                                          LedgerFixture::FirstDay + 2 * LedgerFixture::Day)
                                    .object();
    // On day 2 only the EUR entry precedes it, so the TRY balances are just 50.25.
    QCOMPARE(earlier.value("from_balance").toDouble(), -50.25);
    QCOMPARE(earlier.value("to_balance").toDouble(), 50.25);

    // Only the new entry travels; the later one is neither rewritten nor pushed, and is answered
    // with its balances moved by the new entry's value.
    const QList<QJsonArray> frames = fixture.frames();
    const QHash<QString, QJsonObject> pushedEntries = LedgerFixture::pushed(frames, "ledger");
    QCOMPARE(pushedEntries.keys(), QStringList{earlier.value("_id").toString()});
    QCOMPARE(pushedEntries.value(earlier.value("_id").toString()), earlier);
    QCOMPARE(fixture.stored(later), laterAsStored);
    const QJsonObject corrected = fixture.answered(later);
    // The day-3 entry of 100 now follows 50.25: 100+50.25=150.25.
    QCOMPARE(corrected.value("from_balance").toDouble(), -150.25);
    QCOMPARE(corrected.value("to_balance").toDouble(), 150.25);
    QCOMPARE(
        LedgerFixture::pushed(frames, "employees")["employees/ali"]["balance"].toObject()["EUR"].toDouble(),
        7.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // The same date orders by creation time: the entry created first counts first. The time is
    // the service's, not one the client sends.
    Clock::setNow(QDateTime::fromMSecsSinceEpoch(fixture.stored(later).value("created_at").toInteger() - 1));
    const QJsonObject sameDay =
        fixture
            .write("ledger",
                   {{"_from", "accounts/main"},
                    {"_to", "employees/ali"},
                    {"value", 1},
                    {"created_at", qint64(4102444800000)}},
                   {{"date", QJsonArray{LedgerFixture::FirstDay + 3 * LedgerFixture::Day}}})
            .object();
    // Restores the real clock so that later writes in this test are stamped normally.
    Clock::reset();
    // The service timed this entry 1 ms before the later one, so it counts before it:
    // 50.25+1=51.25. The client's created_at had no effect.
    QCOMPARE(sameDay.value("to_balance").toDouble(), 51.25);
    // The earlier day-3 entry now also counts the 1: 150.25+1=151.25.
    QCOMPARE(fixture.answered(later).value("to_balance").toDouble(), 151.25);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// A thousand employees booked in one request, twice, with the second write dated a week earlier
// than the first.
void LedgerWriteTest::largeCrewWritesKeepBalances()
{
    // A crew far larger than what fits in one condition text: the second write is back-dated,
    // so it reads and rewrites the later entries of every employee and of the claims account.
    constexpr int Crew = 1000;
    LedgerFixture fixture;
    QList<QJsonObject> employees;
    QJsonArray items;
    for (int i = 0; i < Crew; ++i) {
        const QString id = QStringLiteral("employees/crew%1").arg(i);
        employees.append({{"_id", id}, {"name", id}});
        items.append(QJsonObject{{"_from", id}, {"hourly_wage", 10}, {"value", 80 + i * 0.25}});
    }
    fixture.seed(employees);
    const qint64 today = QDate::currentDate().startOfDay(QTimeZone::utc()).toMSecsSinceEpoch();

    // Today first, then seven days back, so the second write lands before every entry of the
    // first.
    for (const qint64 date : {today, today - 7 * LedgerFixture::Day}) {
        const auto reply =
            fixture.write("ledger", timesheet("TRY"), {{"date", QJsonArray{date}}, {"_employees", items}});
        QVERIFY2(!reply.object().contains("error"), reply.body.left(500));
        fixture.frames();
    }
    QCOMPARE(fixture.all("ledger").size(), 2 * Crew);
    const QJsonObject last = fixture.stored(QStringLiteral("employees/crew%1").arg(Crew - 1));
    // The last employee books 80+999×0.25=329.75 on each of two dates, giving -659.5.
    QCOMPARE(last["balance"].toObject()["TRY"].toDouble(), -2 * (80 + (Crew - 1) * 0.25));
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// Installs a ledger policy that strips `tags` from what is shown and hides entries of value 2. It
// then checks that pushes and answers go through that policy.
void LedgerWriteTest::pushedEntriesPassThePolicy()
{
    LedgerFixture fixture;
    CollectionPolicy policy;
    policy.present = [](QJsonObject &record) { record.remove("tags"); };
    // The audience check hides the value-2 entry from this principal while it still counts in
    // every balance.
    policy.audience = [](const QJsonObject &record, const Principal &) {
        return record.value("value").toDouble() != 2;
    };
    fixture.service.service().actions().setPolicy("ledger", policy);
    const QString hidden = fixture
                               .book("accounts/main", "employees/ali", 2, "TRY",
                                     LedgerFixture::FirstDay + 2 * LedgerFixture::Day)
                               .object()
                               .value("_id")
                               .toString();
    const QString later = fixture
                              .book("accounts/main", "employees/ali", 3, "TRY",
                                    LedgerFixture::FirstDay + 3 * LedgerFixture::Day)
                              .object()
                              .value("_id")
                              .toString();
    fixture.frames();

    // A back-dated entry pushes only itself, as the policy shows it to this socket; the later
    // entries are answered with their new balances, as the policy shows them.
    const QString earlier =
        fixture.book("accounts/main", "employees/ali", 1, "TRY", LedgerFixture::FirstDay + LedgerFixture::Day)
            .object()
            .value("_id")
            .toString();
    const QList<QJsonArray> frames = fixture.frames();
    const auto ledgerFrame = std::find_if(
        frames.begin(), frames.end(), [](const QJsonArray &f) { return f.at(0) == QJsonValue("ledger"); });
    QVERIFY(ledgerFrame != frames.end());
    const QHash<QString, QJsonObject> pushed = LedgerFixture::pushed(frames, "ledger");
    QCOMPARE(pushed.keys(), QStringList{earlier});
    // The new day-1 entry has no earlier entry, so its to_balance is its own 1.
    QCOMPARE(pushed.value(earlier).value("to_balance").toDouble(), 1.0);
    QVERIFY(!pushed.value(earlier).contains("tags"));
    QJsonObject shown = fixture.stored(later);
    shown.remove("tags");
    // The day-3 entry now counts 1+2+3=6; the hidden entry still counts in its balance.
    shown.insert("from_balance", -6.0);
    shown.insert("to_balance", 6.0);
    shown.insert("ledger_seq", 3); // as of the third write
    QCOMPARE(fixture.answered(later), shown);
    // The hidden day-2 entry is answered with 1+2=3.
    QCOMPARE(fixture.answered(hidden).value("to_balance").toDouble(), 3.0);
}

// Archives the entries of a two-day timesheet one after the other, then checks that every balance
// returns to zero.
void LedgerWriteTest::archiveReversesEverything()
{
    LedgerFixture fixture;
    const auto written = fixture.write(
        "ledger", timesheet("TRY"),
        {{"date", QJsonArray{LedgerFixture::FirstDay, LedgerFixture::FirstDay + LedgerFixture::Day}},
         {"_employees", QJsonArray{wage("ali", 400)}}});
    QVERIFY2(!written.object().contains("error"), written.body);
    const QJsonArray entries = fixture.all("ledger");
    // The order from `all` is not relied on; the first entry is picked by its date.
    const QString first = entries.at(0)["date"].toInteger() == LedgerFixture::FirstDay
                              ? entries.at(0)["_id"].toString()
                              : entries.at(1)["_id"].toString();
    const QString second = entries.at(0)["_id"].toString() == first ? entries.at(1)["_id"].toString()
                                                                    : entries.at(0)["_id"].toString();
    fixture.frames();

    // Archiving the same entry a second time must answer it as archived and leave the balances
    // correct.
    for (int round = 0; round < 2; ++round) {
        const auto reply = fixture.archive({first});
        QVERIFY2(!reply.object().contains("error"), reply.body);
        QCOMPARE(reply.object().value("_id").toString(), first);
        QCOMPARE(reply.object().value("archived").toBool(), true);
        QCOMPARE(fixture.balanceMismatches(), QStringList());
    }
    // With the first day's 400 archived, the second entry's from_balance counts only itself.
    QCOMPARE(fixture.answered(second).value("from_balance").toDouble(), -400.0);
    QCOMPARE(fixture.stored("employees/ali")["balance"].toObject()["TRY"].toDouble(), -400.0);

    // This time the archive goes through the client with an explicit collection. The frames read
    // next also hold the pushes from the loop above, since nothing was read in between.
    const auto reply =
        fixture.client.run("ledger.archive", {{"collection", "ledger"}, {"ids", QJsonArray{second}}});
    QVERIFY2(!reply.object().contains("error"), reply.body);
    const QList<QJsonArray> frames = fixture.frames();
    // Both archived entries were pushed, and the employee and the claims account end at 0.
    QVERIFY(LedgerFixture::pushed(frames, "ledger")[first]["archived"].toBool());
    QVERIFY(LedgerFixture::pushed(frames, "ledger")[second]["archived"].toBool());
    QCOMPARE(
        LedgerFixture::pushed(frames, "employees")["employees/ali"]["balance"].toObject()["TRY"].toDouble(),
        0.0);
    QCOMPARE(
        LedgerFixture::pushed(frames, "accounts")["accounts/claims"]["balance"].toObject()["TRY"].toDouble(),
        0.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void LedgerWriteTest::archiveRefusesBadIds_data()
{
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("error");
    QTest::newRow("unknown id") << QJsonObject{{"ids", QJsonArray{"ledger/nothing"}}} << "not_found";
    QTest::newRow("not a ledger id") << QJsonObject{{"ids", QJsonArray{"employees/ali"}}} << "bad_request";
    QTest::newRow("no ids") << QJsonObject{{"ids", QJsonArray{}}} << "bad_request";
    QTest::newRow("other collection")
        << QJsonObject{{"collection", "task"}, {"ids", QJsonArray{"task/not_an_endpoint"}}} << "bad_request";
}

// A bad id anywhere in the request refuses all of it. No archive happens and the balances still
// agree.
void LedgerWriteTest::archiveRefusesBadIds()
{
    QFETCH(QJsonObject, data);
    QFETCH(QString, error);
    LedgerFixture fixture(m_rows.get());
    const QString id = fixture.book("accounts/main", "employees/ali", 10, "TRY", LedgerFixture::FirstDay)
                           .object()["_id"]
                           .toString();
    QJsonArray ids = data.value("ids").toArray();
    if (!ids.isEmpty())
        ids.prepend(id); // a valid id beside a bad one is not archived either
    data.insert("ids", ids);
    // Each row expects its own error code: `not_found` for an unknown ledger id, `bad_request` for
    // the rest.
    QCOMPARE(fixture.client.run("ledger.archive", data).errorCode(), error);
    QVERIFY(!fixture.stored(id).value("archived").toBool());
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// Re-archiving answers the entry as it stands. It draws no sequence number and pushes nothing,
// whether the entry was archived through the service or seeded already archived.
void LedgerWriteTest::archivingAnArchivedEntryChangesNothing()
{
    LedgerFixture fixture;
    const QString first = fixture.book("accounts/main", "employees/ali", 10, "TRY", LedgerFixture::FirstDay)
                              .object()["_id"]
                              .toString();
    const QString second =
        fixture
            .book("accounts/main", "employees/ali", 20, "TRY", LedgerFixture::FirstDay + LedgerFixture::Day)
            .object()["_id"]
            .toString();
    // An archived entry of an endpoint that has no balance records yet (as an upgrade leaves it).
    fixture.seed({{"_id", "ledger/old"},
                  {"_from", "accounts/bank"},
                  {"_to", "employees/ayse"},
                  {"value", 30},
                  {"currency", "TRY"},
                  {"date", LedgerFixture::FirstDay},
                  {"archived", true}});
    // Archives the first entry once, so the calls below target an already archived one.
    QVERIFY(fixture.archive({first}).errorCode().isEmpty());
    fixture.frames();
    // The sequence record is taken as it stands after the one real archive; repeat archives must
    // leave it unchanged.
    const QJsonObject sequence = fixture.stored("ledger_totals/sequence");
    const QJsonObject firstArchived = fixture.stored(first);

    // Answered as it stands, without a number: no write counts it.
    for (const QStringList &ids : {QStringList{first}, QStringList{"ledger/old"}}) {
        const auto again = fixture.archive(ids);
        QVERIFY2(again.errorCode().isEmpty(), again.body);
        QCOMPARE(again.object().value("_id").toString(), ids.first());
        QVERIFY(again.object().value("archived").toBool());
        QVERIFY(!again.object().contains("ledger_seq"));
        QVERIFY2(fixture.socket.staysQuiet(300), qPrintable(ids.first() + " was pushed again"));
    }
    // Neither repeat advanced the sequence or touched the stored entry.
    QCOMPARE(fixture.stored("ledger_totals/sequence"), sequence);
    QCOMPARE(fixture.stored(first), firstArchived);

    // Beside a live one, only the live one travels.
    QVERIFY(fixture.archive({first, second}).errorCode().isEmpty());
    const QHash<QString, QJsonObject> pushed = LedgerFixture::pushed(fixture.frames(), "ledger");
    QCOMPARE(pushed.keys(), QStringList{second});
    // Archiving the live entry is the next counted write, so its ledger_seq is one past the stored
    // sequence value.
    QCOMPARE(pushed[second].value("ledger_seq").toInteger(), sequence.value("value").toInteger() + 1);
    QCOMPARE(fixture.stored(first), firstArchived);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// A page of ledger entries names the last write it read past, as its entries do; an empty page
// too, which has no entry to tell it.
void LedgerWriteTest::filterPageTellsItsWriteCount()
{
    LedgerFixture fixture;
    fixture.book("accounts/main", "employees/ali", 10, "TRY", LedgerFixture::FirstDay);
    const QString gone = fixture.book("accounts/main", "employees/ayse", 20, "TRY", LedgerFixture::FirstDay)
                             .object()["_id"]
                             .toString();
    QVERIFY(fixture.archive({gone}).errorCode().isEmpty());
    // The archive was the last counted write, so every page below must carry this value.
    const qint64 count = fixture.stored("ledger_totals/sequence").value("value").toInteger();
    for (const QString &employee : {"employees/ali", "employees/ayse"}) {
        const QJsonObject page =
            fixture.client
                .run("collection.filter", {{"collection", "ledger"},
                                           {"query", "(r._to == @id) AND (r.archived != true)"},
                                           {"vars", QJsonObject{{"id", employee}}}})
                .object();
        const QJsonArray result = page.value("result").toArray();
        QCOMPARE(result.size(), employee == "employees/ali" ? 1 : 0);
        // The -1 default makes a missing ledger_seq fail the comparison, including on ayse's empty
        // page.
        QCOMPARE(page.value("ledger_seq").toInteger(-1), count);
        for (const QJsonValue &entry : result)
            QCOMPARE(entry.toObject().value("ledger_seq").toInteger(-1), count);
    }
    // Another collection's page carries no such number.
    const QJsonObject tasks = fixture.client.run("collection.list", {{"collection", "task"}}).object();
    QVERIFY(!tasks.contains("ledger_seq"));
}

// An edit archives the replaced entry and stores the new one together. An edit that fails
// validation stores nothing and leaves the replaced entry live.
void LedgerWriteTest::replacesArchivesAndStoresAtomically()
{
    LedgerFixture fixture;
    const QString old = fixture.book("accounts/main", "employees/ali", 100, "TRY", LedgerFixture::FirstDay)
                            .object()["_id"]
                            .toString();

    const QJsonObject edited{{"_from", "accounts/main"}, {"_to", "employees/ayse"}, {"value", 120}};
    const auto replaced = fixture.write(
        "ledger", edited, {{"date", QJsonArray{LedgerFixture::FirstDay}}, {"replaces", QJsonArray{old}}});
    QVERIFY2(!replaced.object().contains("error"), replaced.body);
    const QString current = replaced.object()["_id"].toString();
    // The 100 booked for ali is reversed and 120 goes to ayse instead, so ali reads 0, ayse 120
    // and main -120.
    QVERIFY(fixture.stored(old)["archived"].toBool());
    QCOMPARE(fixture.stored("employees/ali")["balance"].toObject()["TRY"].toDouble(), 0.0);
    QCOMPARE(fixture.stored("employees/ayse")["balance"].toObject()["TRY"].toDouble(), 120.0);
    QCOMPARE(fixture.stored("accounts/main")["balance"].toObject()["TRY"].toDouble(), -120.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // The second edit fails validation: the entry it would replace stays live.
    const QJsonObject broken{{"_from", "accounts/main"}, {"_to", "employees/nobody"}, {"value", 130}};
    const auto failed = fixture.write(
        "ledger", broken, {{"date", QJsonArray{LedgerFixture::FirstDay}}, {"replaces", QJsonArray{current}}});
    QCOMPARE(failed.errorCode(), "bad_request");
    QVERIFY(!fixture.stored(current).value("archived").toBool());
    QCOMPARE(fixture.stored("employees/ayse")["balance"].toObject()["TRY"].toDouble(), 120.0);
    // Two entries remain: the archived original and the live one that the failed edit named.
    QCOMPARE(fixture.all("ledger").size(), 2);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void LedgerWriteTest::staleEditIsRefused_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QStringList>("editorRoles"); // empty: the manager
    QTest::addColumn<double>("liveValue");

    // liveValue is what ali's balance must read after the editor's refused edit. For example, the
    // other edit of 120 remains counted.
    QTest::newRow("edited by someone else") << "edited" << QStringList() << 120.0;
    QTest::newRow("deleted by someone else") << "deleted" << QStringList() << 0.0;
    QTest::newRow("the same edit sent again") << "sent" << QStringList() << 150.0;
    QTest::newRow("another revision named") << "nothing" << QStringList() << 100.0;
    // The edit key alone would otherwise add an entry of any kind in place of a deleted one.
    QTest::newRow("edit key on a deleted entry")
        << "deleted" << QStringList{"accounting_edit_records", "menu_access_accounting"} << 0.0;
}

// An editor loaded the entry (and its "_rev"); by the time the edit is sent the entry is no longer
// what was loaded. The edit is refused as a whole: nothing is stored, archived or pushed, and the
// balances count the live entry once.
void LedgerWriteTest::staleEditIsRefused()
{
    QFETCH(QString, meanwhile);
    QFETCH(QStringList, editorRoles);
    QFETCH(double, liveValue);
    LedgerFixture fixture;
    const QJsonObject loaded =
        fixture.book("accounts/main", "employees/ali", 100, "TRY", LedgerFixture::FirstDay).object();
    const QString id = loaded.value("_id").toString();
    // Builds a record.new request that replaces the loaded entry with the given value, carrying
    // the given `_rev`.
    const auto edit = [&](double value, const QJsonValue &rev) {
        return QJsonObject{{"collection", "ledger"},
                           {"record", QJsonObject{{"_from", "accounts/main"},
                                                  {"_to", "employees/ali"},
                                                  {"value", value},
                                                  {"currency", "TRY"},
                                                  {"tags", QJsonArray{"payment"}},
                                                  {"_rev", rev}}},
                           {"date", QJsonArray{LedgerFixture::FirstDay}},
                           {"replaces", QJsonArray{id}}};
    };
    // Applies whatever happened meanwhile with the manager's client. The "nothing" row changes
    // nothing, and its conflict comes from the revision it sends.
    if (meanwhile == u"edited")
        QVERIFY(fixture.client.run("record.new", edit(120, loaded.value("_rev"))).errorCode().isEmpty());
    else if (meanwhile == u"deleted")
        QVERIFY(fixture.archive({id}).errorCode().isEmpty());
    else if (meanwhile == u"sent")
        QVERIFY(fixture.client.run("record.new", edit(150, loaded.value("_rev"))).errorCode().isEmpty());
    fixture.frames();
    const QJsonArray before = fixture.all("ledger");

    TestClient editor(fixture.service.url(),
                      editorRoles.isEmpty()
                          ? fixture.service.token()
                          : fixture.service.createUser(fixture.service.company().domain, editorRoles).token);
    // Every row but "nothing" sends the revision first loaded, which the meanwhile step has made
    // stale.
    const QJsonValue sentRev = meanwhile == u"nothing" ? QJsonValue("baska-bir-surum") : loaded.value("_rev");
    QCOMPARE(editor.run("record.new", edit(150, sentRev)).errorCode(), QStringLiteral("conflict"));

    QCOMPARE(fixture.all("ledger"), before);
    QVERIFY(fixture.socket.staysQuiet(300));
    // Counts the live entries: one, or none when the entry was deleted.
    int live = 0;
    for (const QJsonValue &entry : before)
        live += entry.toObject().value("archived").toBool() ? 0 : 1;
    QCOMPARE(live, liveValue == 0 ? 0 : 1);
    QCOMPARE(fixture.stored("employees/ali")["balance"].toObject()["TRY"].toDouble(), liveValue);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

// The balances the service keeps are its own: they move without a new "_rev", so a form that loaded
// a record before a booking still saves it afterwards (and keeps the new balance).
void LedgerWriteTest::balancesKeepRevisions()
{
    LedgerFixture fixture;
    const QJsonObject later = fixture
                                  .book("accounts/main", "employees/ali", 100, "TRY",
                                        LedgerFixture::FirstDay + 3 * LedgerFixture::Day)
                                  .object();
    const QJsonObject employee = fixture.stored("employees/ali");
    fixture.book("accounts/main", "employees/ali", 50, "TRY", LedgerFixture::FirstDay + LedgerFixture::Day);

    // The later entry's balance moved, its revision did not.
    QCOMPARE(fixture.answered(later.value("_id").toString()).value("to_balance").toDouble(), 150.0);
    // A back-dated booking moved the later entry's balance, yet neither it nor the employee has a
    // new `_rev`.
    QCOMPARE(fixture.stored(later.value("_id").toString()).value("_rev"), later.value("_rev"));
    QCOMPARE(fixture.stored("employees/ali").value("_rev"), employee.value("_rev"));

    QJsonObject renamed = employee;
    renamed.insert("name", "Ali Veli");
    // Saves the employee using the snapshot loaded before the second booking, old `_rev` included.
    // The save succeeds.
    const TestClient::Reply saved = fixture.write("employees", renamed);
    QVERIFY2(saved.errorCode().isEmpty(), saved.body);
    // The answer shows the balance kept by the service, 100+50=150, and not the 100 in the
    // snapshot sent.
    QCOMPARE(saved.object()["balance"].toObject()["TRY"].toDouble(), 150.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}
