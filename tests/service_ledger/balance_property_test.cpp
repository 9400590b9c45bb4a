#include "balance_property_test.h"

#include "ledger/ledger_read_cache.h"
#include "ledger_fixture.h"
#include "service.h"
#include "store/record_store.h"
#include "utils/clock.h"

#include <algorithm>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QRandomGenerator>
#include <QTest>

namespace {

const QStringList PropertyEndpoints{"accounts/main",
                                    "accounts/bank",
                                    "accounts/claims",
                                    "employees/ali",
                                    "employees/ayse",
                                    "projects/villa",
                                    "project_contractors/villa_usta"};
const QStringList PropertyCurrencies{"TRY", "USD", "EUR"};

qint64 propertyUnits(const QJsonValue &amount)
{
    return std::llround(amount.toDouble() * 10000);
}

// Every live entry whose answered balances differ from a recomputation over the entries
// themselves (in date, "created_at", key order per endpoint and currency).
QStringList wrongBalances(const QList<QJsonObject> &entries)
{
    QList<QJsonObject> ordered = entries;
    std::sort(ordered.begin(), ordered.end(), [](const QJsonObject &a, const QJsonObject &b) {
        const auto key = [](const QJsonObject &r) {
            return std::make_tuple(r["date"].toInteger(), r["created_at"].toInteger(), r["_key"].toString());
        };
        return key(a) < key(b);
    });
    QHash<QString, qint64> running; // endpoint + currency
    QStringList wrong;
    for (const QJsonObject &entry : std::as_const(ordered)) {
        const QString currency = entry["currency"].toString();
        const qint64 value = propertyUnits(entry["value"]);
        const qint64 from = running[entry["_from"].toString() + currency] -= value;
        const qint64 to = running[entry["_to"].toString() + currency] += value;
        if (propertyUnits(entry["from_balance"]) != from || propertyUnits(entry["to_balance"]) != to)
            wrong << QStringLiteral("%1: answered %2/%3, recomputed %4/%5")
                         .arg(entry["_id"].toString())
                         .arg(entry["from_balance"].toDouble())
                         .arg(entry["to_balance"].toDouble())
                         .arg(from / 10000.0)
                         .arg(to / 10000.0);
    }
    return wrong;
}

// The live entries as the service lists them, page by page.
QList<QJsonObject> listedEntries(LedgerFixture &fixture)
{
    QList<QJsonObject> entries;
    auto reply =
        fixture.client.run("collection.filter", {{"collection", "ledger"}, {"query", "r.archived != true"}});
    for (;;) {
        for (const QJsonValue &entry : reply.object()["result"].toArray())
            entries.append(entry.toObject());
        if (!reply.object()["hasMore"].toBool())
            return entries;
        reply = fixture.client.run("cursor.next", {{"id", reply.object()["id"]}});
    }
}

// The next pushed ledger frame; the frames of kept balances before it are passed over.
QJsonArray nextLedgerFrame(LedgerFixture &fixture)
{
    for (;;) {
        const QJsonArray frame = QJsonDocument::fromJson(fixture.socket.next(30000).toUtf8()).array();
        if (frame.isEmpty() || frame.at(0) == QJsonValue("ledger"))
            return frame;
    }
}

// An entry of 10 TRY from the main account to Ali on the given day of January, as an earlier
// service stored it ("ledger/old<day>").
QJsonObject earlierEntry(int day)
{
    return {{"_id", QStringLiteral("ledger/old%1").arg(day)},
            {"_from", "accounts/main"},
            {"_to", "employees/ali"},
            {"value", 10},
            {"currency", "TRY"},
            {"date", LedgerFixture::FirstDay + day * LedgerFixture::Day},
            {"created_at", LedgerFixture::FirstDay}};
}

} // namespace

void BalancePropertyTest::randomStepsAgreeWithRecomputation_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::newRow("seed 1") << 1u;
    QTest::newRow("seed 59") << 59u;
    QTest::newRow("seed 2026") << 2026u;
}

void BalancePropertyTest::randomStepsAgreeWithRecomputation()
{
    QFETCH(quint32, seed);
    QRandomGenerator random(seed);
    LedgerFixture fixture;
    QStringList live;
    QHash<QString, qint64> liveDates;
    qint64 latest = LedgerFixture::FirstDay;
    const auto pick = [&](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };

    for (int step = 0; step < 80; ++step) {
        const int kind = live.isEmpty() ? 0 : random.bounded(5);
        QString from = pick(PropertyEndpoints);
        QString to = pick(PropertyEndpoints);
        while (to == from)
            to = pick(PropertyEndpoints);
        // Whole days and hours of them, so that some entries share a day or even a date.
        const qint64 date =
            kind == 0 ? latest + random.bounded(3) * LedgerFixture::Day / 2
                      : LedgerFixture::FirstDay +
                            random.bounded(int((latest - LedgerFixture::FirstDay) / LedgerFixture::Day) + 1) *
                                LedgerFixture::Day +
                            random.bounded(3) * LedgerFixture::Day / 4;
        latest = std::max(latest, date);
        QJsonArray dates{date};
        // A bulk write of many dates in January or February, so that months outgrow the entries
        // their record keeps and move them into days, while others keep theirs.
        if (kind == 4) {
            const qint64 month = LedgerFixture::FirstDay + random.bounded(2) * 31 * LedgerFixture::Day;
            for (int n = random.bounded(20, 60); n > 0; --n)
                dates.append(month + random.bounded(28) * LedgerFixture::Day +
                             random.bounded(3) * LedgerFixture::Day / 4);
        }
        const QJsonObject entry{{"_from", from},
                                {"_to", to},
                                {"value", random.bounded(1, 100000) / 100.0},
                                {"currency", pick(PropertyCurrencies)},
                                {"tags", QJsonArray{random.bounded(2) ? "payment" : "expense"}}};
        TestClient::Reply reply;
        if (kind == 2) { // edited: replaced by one with other values, half of them on its own date
            const QString old = live.takeAt(random.bounded(int(live.size())));
            if (random.bounded(2))
                dates = QJsonArray{liveDates.value(old)};
            reply = fixture.write("ledger", entry, {{"date", dates}, {"replaces", QJsonArray{old}}});
        } else if (kind == 3) {
            reply = fixture.archive({live.takeAt(random.bounded(int(live.size())))});
        } else { // new, back-dated or many at once
            reply = fixture.write("ledger", entry, {{"date", dates}});
        }
        QVERIFY2(!reply.object().contains("error"), reply.body);
        // The push carries every entry of the write: the new ones live.
        const QHash<QString, QJsonObject> pushed =
            LedgerFixture::pushed({nextLedgerFrame(fixture)}, "ledger");
        QCOMPARE(pushed.size(), kind == 2 ? 2 : kind == 3 ? 1 : dates.size());
        for (const QJsonObject &p : pushed) {
            if (!p["archived"].toBool()) {
                live << p["_id"].toString();
                liveDates.insert(p["_id"].toString(), p["date"].toInteger());
            }
        }

        const QList<QJsonObject> entries = listedEntries(fixture);
        QCOMPARE(entries.size(), live.size());
        QCOMPARE(wrongBalances(entries), QStringList());
        // Each live entry pushed now carries its balances as listed.
        // Every step is one write, numbered in order: the list and the push name it as the last
        // write their balances count.
        QHash<QString, QJsonObject> listed;
        for (const QJsonObject &e : entries) {
            listed.insert(e["_id"].toString(), e);
            QCOMPARE(e["ledger_seq"].toInteger(-1), step + 1);
        }
        for (const QJsonObject &p : pushed) {
            QCOMPARE(p["ledger_seq"].toInteger(-1), step + 1);
            if (p["archived"].toBool())
                continue;
            QCOMPARE(p["from_balance"], listed.value(p["_id"].toString())["from_balance"]);
            QCOMPARE(p["to_balance"], listed.value(p["_id"].toString())["to_balance"]);
        }
        QCOMPARE(fixture.balanceMismatches(), QStringList());
    }
    // Both ways of keeping a month's entries were taken.
    const QJsonArray months = fixture.all("ledger_months");
    QVERIFY(std::any_of(months.begin(), months.end(),
                        [](const QJsonValue &month) { return month.toObject().contains("entries"); }));
    QVERIFY(!fixture.all("ledger_days").isEmpty());
}

void BalancePropertyTest::earlierLedgerCountsFromItsFirstWrite()
{
    LedgerFixture fixture;
    // As the earlier writer left them: each entry with the balances after it, and a total per
    // endpoint without months.
    QList<QJsonObject> earlier;
    for (int i = 0; i < 4; ++i) {
        QJsonObject entry = earlierEntry(i);
        entry.insert("from_balance", -10 * (i + 1));
        entry.insert("to_balance", 10 * (i + 1));
        earlier.append(entry);
    }
    earlier.append({{"_id", "ledger_totals/accounts/main"},
                    {"endpoint", "accounts/main"},
                    {"units", QJsonObject{{"TRY", "-400000"}}}});
    earlier.append({{"_id", "ledger_totals/employees/ali"},
                    {"endpoint", "employees/ali"},
                    {"units", QJsonObject{{"TRY", "400000"}}}});
    fixture.seed(earlier);
    fixture.seed({{"_id", "employees/ali"}, {"name", "ali"}, {"balance", QJsonObject{{"TRY", 40}}}});
    fixture.seed({{"_id", "accounts/main"}, {"name", "main"}, {"balance", QJsonObject{{"TRY", -40}}}});
    QCOMPARE(fixture.answered("ledger/old2")["to_balance"].toDouble(), 30.0);

    // A back-dated entry between them: their endpoints are counted from their whole history.
    const QJsonObject added = fixture
                                  .book("accounts/main", "employees/ali", 5, "TRY",
                                        LedgerFixture::FirstDay + LedgerFixture::Day + 1)
                                  .object();
    QCOMPARE(added["to_balance"].toDouble(), 25.0);
    QCOMPARE(fixture.answered("ledger/old3")["to_balance"].toDouble(), 45.0);
    QCOMPARE(fixture.stored("employees/ali")["balance"].toObject()["TRY"].toDouble(), 45.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void BalancePropertyTest::monthKeptInDaysStillCounts()
{
    LedgerFixture fixture;
    // Two entries of January 1 and 2 as a service that kept every month's entries in day records
    // left them (its month records have day totals only).
    const qint64 firstDay = LedgerFixture::FirstDay / LedgerFixture::Day;
    const QString january = QString::number(2026 * 12);
    QList<QJsonObject> earlier{earlierEntry(0), earlierEntry(1)};
    for (const auto &[endpoint, sign] :
         {std::pair{QStringLiteral("accounts/main"), -1}, std::pair{QStringLiteral("employees/ali"), 1}}) {
        const QJsonObject units{{"TRY", QString::number(sign * 100000)}};
        const QJsonObject both{{"TRY", QString::number(sign * 200000)}};
        earlier.append({{"_id", "ledger_totals/" + endpoint},
                        {"endpoint", endpoint},
                        {"units", both},
                        {"months", QJsonObject{{january, both}}}});
        earlier.append({{"_id", QStringLiteral("ledger_months/%1|%2").arg(endpoint, january)},
                        {"days", QJsonObject{{QString::number(firstDay), units},
                                             {QString::number(firstDay + 1), units}}}});
        for (int i = 0; i < 2; ++i) {
            earlier.append(
                {{"_id", QStringLiteral("ledger_days/%1|%2").arg(endpoint).arg(firstDay + i)},
                 {"entries", QJsonArray{QJsonArray{LedgerFixture::FirstDay + i * LedgerFixture::Day,
                                                   LedgerFixture::FirstDay, QStringLiteral("old%1").arg(i),
                                                   "TRY", sign * 100000}}}});
        }
    }
    fixture.seed(earlier);
    fixture.seed({{"_id", "employees/ali"}, {"name", "ali"}, {"balance", QJsonObject{{"TRY", 20}}}});
    fixture.seed({{"_id", "accounts/main"}, {"name", "main"}, {"balance", QJsonObject{{"TRY", -20}}}});
    QCOMPARE(fixture.answered("ledger/old1")["to_balance"].toDouble(), 20.0);

    const QJsonObject added =
        fixture.book("accounts/main", "employees/ali", 5, "TRY", LedgerFixture::FirstDay + 1).object();
    QCOMPARE(added["to_balance"].toDouble(), 15.0);
    QCOMPARE(fixture.answered("ledger/old1")["to_balance"].toDouble(), 25.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
    // The month goes on keeping its entries in its days.
    QCOMPARE(fixture.stored(QStringLiteral("ledger_days/employees/ali|%1").arg(firstDay))["entries"]
                 .toArray()
                 .size(),
             2);
    QVERIFY(!fixture.stored("ledger_months/employees/ali|" + january).contains("entries"));
}

void BalancePropertyTest::earlierReleaseUpgradedAtStart()
{
    LedgerFixture fixture;
    // The start's own work (the empty store's format) done, before the earlier data is written.
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service.service().pendingStoreWork() == 0, 10000);
    const QStringList endpoints{"accounts/main", "accounts/claims", "employees/ali", "employees/ayse"};
    QRandomGenerator random(68);
    QList<QJsonObject> entries;
    for (int i = 0; i < 400; ++i) {
        const QString from = endpoints.at(random.bounded(int(endpoints.size())));
        QString to = from;
        while (to == from)
            to = endpoints.at(random.bounded(int(endpoints.size())));
        // A busy first day (more entries than a month keeps itself), the others over three months.
        const qint64 day = i < 100 ? 0 : random.bounded(90);
        QJsonObject entry{{"_id", QStringLiteral("ledger/e%1").arg(i)},
                          {"_from", from},
                          {"_to", to},
                          {"value", random.bounded(1, 100000) / 100.0},
                          {"currency", i % 3 ? "TRY" : "USD"},
                          {"date", LedgerFixture::FirstDay + day * LedgerFixture::Day + random.bounded(1000)},
                          {"created_at", LedgerFixture::FirstDay + i}};
        if (i % 17 == 0)
            entry.insert("archived", true);
        entries.append(entry);
    }
    // As the earlier release stored them: each live entry with the balances after it, a total per
    // endpoint without months, and the endpoints' balances.
    QList<QJsonObject> ordered = entries;
    std::sort(ordered.begin(), ordered.end(), [](const QJsonObject &a, const QJsonObject &b) {
        return std::make_pair(a["date"].toInteger(), a["created_at"].toInteger()) <
               std::make_pair(b["date"].toInteger(), b["created_at"].toInteger());
    });
    QHash<QString, QHash<QString, qint64>> running; // endpoint → currency → units
    QList<QJsonObject> earlier;
    for (QJsonObject entry : std::as_const(ordered)) {
        if (!entry["archived"].toBool()) {
            const QString currency = entry["currency"].toString();
            const qint64 value = propertyUnits(entry["value"]);
            entry.insert("from_balance", (running[entry["_from"].toString()][currency] -= value) / 10000.0);
            entry.insert("to_balance", (running[entry["_to"].toString()][currency] += value) / 10000.0);
        }
        earlier.append(entry);
    }
    for (const QString &endpoint : endpoints) {
        QJsonObject units, balance;
        for (auto it = running[endpoint].begin(); it != running[endpoint].end(); ++it) {
            units.insert(it.key(), QString::number(*it));
            balance.insert(it.key(), *it / 10000.0);
        }
        earlier.append({{"_id", "ledger_totals/" + endpoint}, {"endpoint", endpoint}, {"units", units}});
        earlier.append({{"_id", endpoint}, {"name", endpoint}, {"balance", balance}});
    }
    fixture.seed(earlier);
    {
        // That release stored no format of the balance records.
        const std::unique_ptr<StoreTransaction> transaction = fixture.service.service().store().begin();
        transaction->put({"_ledger", "format", "balances"}, {{"version", 1}});
        transaction->commit();
    }

    fixture.service.restart();
    QTRY_VERIFY_WITH_TIMEOUT(fixture.service.service().pendingStoreWork() == 0, 30000);
    // Built at start, before any write.
    for (const QString &endpoint : endpoints)
        QVERIFY2(fixture.stored("ledger_totals/" + endpoint).contains("build"), qPrintable(endpoint));
    QCOMPARE(wrongBalances(listedEntries(fixture)), QStringList());
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // Writes go on from there: a back-dated entry on the busy day, and an edit of one before it.
    QElapsedTimer firstWrite;
    firstWrite.start();
    const QJsonObject added =
        fixture.book("accounts/claims", "employees/ali", 12.5, "TRY", LedgerFixture::FirstDay + 500).object();
    qInfo() << "the first write after the upgrade took" << firstWrite.elapsed() << "ms";
    QVERIFY2(!added.contains("error"), qPrintable(added["error"].toString()));
    QVERIFY(!fixture.archive({"ledger/e1"}).object().contains("error"));
    QCOMPARE(wrongBalances(listedEntries(fixture)), QStringList());
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void BalancePropertyTest::crowdedDayTakesMoreEntries()
{
    constexpr qint64 Limit = 16 * 1024;
    LedgerFixture fixture([](Config &c) { c.maxRecordBytes = Limit; });
    const qint64 nine = LedgerFixture::FirstDay + 9 * 3600 * 1000;
    QJsonArray dates;
    for (int i = 0; i < 300; ++i)
        dates.append(nine);
    const auto crowded = fixture.write(
        "ledger", {{"_from", "employees/ali"}, {"_to", "accounts/claims"}, {"value", 10}}, {{"date", dates}});
    QVERIFY2(!crowded.object().contains("error"), crowded.body.constData());
    for (const auto &[from, date] :
         {std::pair{"accounts/main", LedgerFixture::FirstDay + 1}, std::pair{"employees/ayse", nine},
          std::pair{"employees/veli", nine + 1}}) {
        const auto more = fixture.book(from, "accounts/claims", 7.5, "TRY", date);
        QVERIFY2(!more.object().contains("error"), more.body.constData());
    }
    QVERIFY(!fixture.archive({crowded.object()["_id"].toString()}).object().contains("error"));
    QCOMPARE(wrongBalances(listedEntries(fixture)), QStringList());
    QCOMPARE(fixture.balanceMismatches(), QStringList());
    const QJsonArray days = fixture.all("ledger_days");
    QVERIFY(days.size() > 2);
    for (const QJsonValue &day : days)
        QVERIFY(QJsonDocument(day.toObject()).toJson(QJsonDocument::Compact).size() <= Limit);
}

void BalancePropertyTest::keptRecordsServeOnlyTheirWriteCount()
{
    // Pages of 4, so that one list is several reads.
    LedgerFixture fixture([](Config &config) { config.pageSize = 4; });
    for (int day = 0; day < 10; ++day)
        QVERIFY(!fixture
                     .book("accounts/main", day % 2 ? "employees/ali" : "employees/ayse", 10 + day, "TRY",
                           LedgerFixture::FirstDay + day * LedgerFixture::Day)
                     .object()
                     .contains("error"));
    const QList<QJsonObject> first = listedEntries(fixture);
    QCOMPARE(first.size(), 10);
    QCOMPARE(wrongBalances(first), QStringList());
    QVERIFY(fixture.service.service().ledgerReadCache().bytes() > 0);
    QCOMPARE(listedEntries(fixture), first);

    // Before every entry: each later balance of the main account moves.
    const QJsonObject early =
        fixture.book("accounts/main", "employees/ali", 100, "TRY", LedgerFixture::FirstDay - 1).object();
    QVERIFY(!early.contains("error"));
    QList<QJsonObject> listed = listedEntries(fixture);
    QCOMPARE(listed.size(), 11);
    QCOMPARE(wrongBalances(listed), QStringList());

    QVERIFY(!fixture.archive({early["_id"].toString()}).object().contains("error"));
    listed = listedEntries(fixture);
    QCOMPARE(listed.size(), 10);
    QCOMPARE(wrongBalances(listed), QStringList());

    const QJsonObject old = listed.at(3);
    const QJsonObject edited{{"_from", old["_from"]},
                             {"_to", old["_to"]},
                             {"value", 55},
                             {"currency", "TRY"},
                             {"tags", old["tags"]}};
    QVERIFY(!fixture
                 .write("ledger", edited,
                        {{"date", QJsonArray{old["date"]}}, {"replaces", QJsonArray{old["_id"]}}})
                 .object()
                 .contains("error"));
    listed = listedEntries(fixture);
    QCOMPARE(listed.size(), 10);
    QCOMPARE(wrongBalances(listed), QStringList());
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}
