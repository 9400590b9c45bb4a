/*
 * Checks how ledger entries stored by the release before the balance records are counted once that
 * release's format is upgraded. The helpers seed a company's entries and its endpoints' balances
 * in one transaction and store format 1. A restart then upgrades the ledger, and a test can wait
 * for that upgrade to go idle. The tests check three results: that each endpoint's `ledger_totals`
 * record has a `build` member, what format is stored, and the balances the next booking answers.
 * The last test writes random entries and compares `ledgerEntriesOf` with a scan under
 * `ledgerEntriesCondition`, as a cross-check.
 */
#include "day_sums_test.h"

#include "balance_check.h"
#include "ledger/ledger_upgrade.h"
#include "ledger_fixture.h"
#include "store/record_store.h"
#include "store/store_scan.h"

#include <QJsonArray>
#include <QRandomGenerator>
#include <QTest>

namespace {

// A ledger entry as the release before the balance records stored it.
QJsonObject storedWithoutBalances(const QString &key, const QString &from, const QString &to, int value,
                                  qint64 date)
{
    // Carries no `from_balance` or `to_balance`, and every entry gets the same `created_at`, so
    // only date and key tell entries apart.
    return {{"_id", "ledger/" + key}, {"_key", key},
            {"_from", from},          {"_to", to},
            {"value", value},         {"currency", "TRY"},
            {"date", date},           {"created_at", LedgerFixture::FirstDay}};
}

// Stores a company's entries, with the balances that release kept in the records of their
// endpoints, and the format of that release, which the next start upgrades.
void seedEarlier(TestService &service, const QString &domain, const QList<QJsonObject> &entries)
{
    // Entries, endpoint records and format go into one transaction, so a start sees either all of
    // the seed or none of it.
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    QMap<QString, qint64> balances;
    for (const QJsonObject &entry : entries) {
        transaction->put({domain, "ledger", entry["_key"].toString()}, entry);
        // Each entry takes its value off `_from` and adds it to `_to`: entries of 10 main to ali
        // and 5 bank to ali leave ali at 15, main at -10 and bank at -5.
        balances[entry["_from"].toString()] -= entry["value"].toInteger();
        balances[entry["_to"].toString()] += entry["value"].toInteger();
    }
    for (auto it = balances.cbegin(); it != balances.cend(); ++it) {
        // The endpoint id is split at its first slash, so `employees/ali` is stored in collection
        // `employees` under key `ali`.
        const QString key = it.key().section(u'/', 1);
        transaction->put({domain, it.key().section(u'/', 0, 0), key},
                         {{"_id", it.key()},
                          {"_key", key},
                          {"name", key},
                          {"balance", QJsonObject{{"TRY", double(*it)}}}});
    }
    // Format 1 makes the next start treat the ledger as one to upgrade.
    LedgerUpgrade::storeFormat(*transaction, 1);
    transaction->commit();
}

int storedFormat(TestService &service)
{
    return LedgerUpgrade::storedFormat(*service.service().store().begin());
}

// A missing totals record becomes an empty object, so an endpoint without one counts as not built.
bool built(TestService &service, const QString &domain, const QString &endpoint)
{
    return service.service()
        .store()
        .begin()
        ->get({domain, "ledger_totals", endpoint})
        .value_or(QJsonObject())
        .contains("build");
}

// Restarts the service and waits for its upgrade to end.
bool restartAndUpgrade(TestService &service, const std::function<void(Config &)> &adjust = {})
{
    // Returns false if the upgrade is still running after 60 s.
    service.restart({}, adjust);
    return QTest::qWaitFor([&] { return service.service().ledgerUpgrade().idle(); }, 60000);
}

} // namespace

// The `counts` column is whether the seeded entry is counted by the build that the first booking
// triggers.
void DaySumsTest::ownArchivedMemberOnly_data()
{
    // Members an entry of 10 from the main account to ali is stored with, before any balance record
    // of theirs; and whether it counts.
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<bool>("counts");
    // A description with U+0000 inside it.
    const QString nul = QStringLiteral("Fiş") + QChar(0) + QStringLiteral("1");
    const QJsonObject nested{{"archived", true}};
    // Only a top-level `archived` of true keeps the entry out. The same flag nested in a member or
    // in a list, or set to false, does not.
    QTest::newRow("U+0000, archived in a member")
        << QJsonObject{{"description", nul}, {"details", nested}} << true;
    QTest::newRow("U+0000, archived in a list")
        << QJsonObject{{"description", nul}, {"attachments", QJsonArray{nested}}} << true;
    QTest::newRow("U+0000, archived false") << QJsonObject{{"description", nul}, {"archived", false}} << true;
    QTest::newRow("U+0000, archived") << QJsonObject{{"description", nul}, {"archived", true}} << false;
    // Kept from before the service refused halves of surrogate pairs, which jsonb refuses too.
    QTest::newRow("U+0000 and half a pair")
        << QJsonObject{{"description", nul + QChar(0xD800)}, {"tags", QJsonArray{QString(QChar(0xDE00))}}}
        << true;
    QTest::newRow("U+0000 and half a pair, archived")
        << QJsonObject{{"description", QString(QChar(0xDBFF)) + nul}, {"archived", true}} << false;
    QTest::newRow("archived in a member") << QJsonObject{{"details", nested}} << true;
    QTest::newRow("archived") << QJsonObject{{"archived", true}} << false;
}

void DaySumsTest::ownArchivedMemberOnly()
{
    QFETCH(QJsonObject, members);
    QFETCH(bool, counts);
    LedgerFixture fixture(m_rows.get());
    QJsonObject entry{{"_id", "ledger/odd"},
                      {"_from", "accounts/main"},
                      {"_to", "employees/ali"},
                      {"value", 10},
                      {"currency", "TRY"},
                      {"date", LedgerFixture::FirstDay},
                      {"created_at", LedgerFixture::FirstDay}};
    // Adds each row member to the base entry, including `archived` where the row has it.
    for (auto it = members.begin(); it != members.end(); ++it)
        entry.insert(it.key(), *it);
    fixture.seed(entry);

    // The first write on its endpoints builds their records from the store's sums per day.
    const QJsonObject added =
        fixture.book("accounts/main", "employees/ali", 1, "TRY", LedgerFixture::FirstDay + LedgerFixture::Day)
            .object();
    QVERIFY2(!added.contains("error"), qPrintable(added["error"].toString()));
    // Counted, the seeded 10 plus the new 1 make ali 11 and the main account -11; not counted,
    // only the 1 remains.
    QCOMPARE(added["to_balance"].toDouble(), counts ? 11.0 : 1.0);
    QCOMPARE(added["from_balance"].toDouble(), counts ? -11.0 : -1.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void DaySumsTest::upgradeBuildsOddTexts()
{
    LedgerFixture fixture;
    TestService &service = fixture.service;
    // The start's own upgrade ends before seeding, so the format-1 seed is upgraded by the restart
    // below.
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 10000);
    const TestService::Company other = service.createCompany(QStringLiteral("Başka İnşaat"));
    QJsonObject odd =
        storedWithoutBalances("odd", "accounts/main", "employees/ali", 10, LedgerFixture::FirstDay);
    // Both U+0000 and an unpaired high surrogate, in one text.
    odd.insert("description", QStringLiteral("Fiş") + QChar(0) + QChar(0xD800));
    seedEarlier(service, fixture.company.domain,
                {odd, storedWithoutBalances("plain", "accounts/bank", "employees/ali", 5,
                                            LedgerFixture::FirstDay + LedgerFixture::Day)});
    // A second company, so one upgrade has to build the endpoints of both domains.
    seedEarlier(
        service, other.domain,
        {storedWithoutBalances("plain", "accounts/main", "employees/ali", 7, LedgerFixture::FirstDay)});

    QVERIFY(restartAndUpgrade(service));
    for (const QString &endpoint : {"accounts/main", "accounts/bank", "employees/ali"})
        QVERIFY2(built(service, fixture.company.domain, endpoint), qPrintable(endpoint));
    QVERIFY(built(service, other.domain, "employees/ali"));
    QCOMPARE(storedFormat(service), LedgerUpgrade::Format);
    const QJsonObject added = fixture
                                  .book("accounts/main", "employees/ali", 1, "TRY",
                                        LedgerFixture::FirstDay + 2 * LedgerFixture::Day)
                                  .object();
    QVERIFY2(!added.contains("error"), qPrintable(added["error"].toString()));
    // Ali: 10 + 5 + 1 = 16. Main: -10 - 1 = -11. The bank's 5 does not touch main.
    QCOMPARE(added["to_balance"].toDouble(), 16.0);
    QCOMPARE(added["from_balance"].toDouble(), -11.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
    // The other company is checked through `BalanceCheck` with its own domain.
    QCOMPARE(BalanceCheck::mismatches(service.service().store(), other.domain), QStringList());
}

void DaySumsTest::failedUpgradeIsTriedAgain()
{
    // An entry a month for 50 years: the century's record of the months takes some 15 KB.
    LedgerFixture fixture([](Config &c) { c.maxRecordBytes = 4096; });
    TestService &service = fixture.service;
    QTRY_VERIFY_WITH_TIMEOUT(service.service().ledgerUpgrade().idle(), 10000);
    QList<QJsonObject> earlier;
    // 600 entries, 31 days apart: about one a month for 50 years.
    for (int month = 0; month < 600; ++month)
        earlier << storedWithoutBalances(QStringLiteral("m%1").arg(month), "accounts/main", "employees/ali",
                                         1, LedgerFixture::FirstDay + month * 31 * LedgerFixture::Day);
    seedEarlier(service, fixture.company.domain, earlier);

    QVERIFY(restartAndUpgrade(service));
    // The format stays 1 after the failed upgrade, which is what lets the next start try again.
    QCOMPARE(storedFormat(service), 1);

    // With the default limit restored, the same seed upgrades to the current format.
    QVERIFY(restartAndUpgrade(service, [](Config &c) { c.maxRecordBytes = Config().maxRecordBytes; }));
    QCOMPARE(storedFormat(service), LedgerUpgrade::Format);
    QVERIFY(built(service, fixture.company.domain, "accounts/main"));
    QVERIFY(built(service, fixture.company.domain, "employees/ali"));
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void DaySumsTest::dayEntriesAsTheirCondition()
{
    // A failing seed can be replayed by setting the variable, and the seed is logged on every run.
    const quint32 seed = qEnvironmentVariableIsSet("CORVANA_DAY_ENTRIES_SEED")
                             ? quint32(qEnvironmentVariable("CORVANA_DAY_ENTRIES_SEED").toULong())
                             : QRandomGenerator::global()->generate();
    qInfo() << "seed" << seed << "(CORVANA_DAY_ENTRIES_SEED replays it)";
    QRandomGenerator random(seed);
    LedgerFixture fixture(m_rows.get());
    const QString domain = fixture.company.domain;
    constexpr qint64 Day = LedgerFixture::Day;
    // `first` is a day number, not milliseconds.
    const qint64 first = LedgerFixture::FirstDay / Day;
    const QStringList endpoints{"accounts/main", "employees/ali",
                                QStringLiteral("employees/a") + QChar(0) + "b", "projects/p"};
    // The invalid value means the entry has no `archived` member. The others cover true, false, a
    // string, a number and null.
    const QList<QJsonValue> archived{QJsonValue(), true, false, "true", 1, QJsonValue::Null};
    const auto randomDate = [&]() -> QJsonValue {
        // Dates fall on days `first` to `first + 3`.
        const qint64 day = first + random.bounded(4);
        // Cases 0 to 4 are edge forms: one ms before the day, its exact start, half a ms past it,
        // a number as text, and ±1e15. Three of the eight draws pick a random time within the day.
        switch (random.bounded(8)) {
        case 0:
            return day * Day - 1;
        case 1:
            return day * Day;
        case 2:
            return double(day * Day) + 0.5;
        case 3:
            return QString::number(day * Day);
        case 4:
            return random.bounded(2) ? 1e15 : -1e15;
        default:
            return day * Day + qint64(random.bounded(int(Day)));
        }
    };
    QStringList keys;
    for (int step = 0; step < 300; ++step) {
        const std::unique_ptr<StoreTransaction> transaction = fixture.service.service().store().begin();
        // Once keys exist, two draws in three write an entry and one compares the two reads.
        if (keys.isEmpty() || random.bounded(3) > 0) {
            // An entry stored, or one stored before changed.
            const QString key = keys.isEmpty() || random.bounded(4) > 0
                                    ? QStringLiteral("r%1").arg(step)
                                    : keys.at(random.bounded(int(keys.size())));
            QJsonObject entry{{"_id", "ledger/" + key},
                              {"_key", key},
                              {"_from", endpoints.at(random.bounded(int(endpoints.size())))},
                              {"_to", endpoints.at(random.bounded(int(endpoints.size())))},
                              {"value", random.bounded(1, 100)},
                              {"date", randomDate()}};
            const QJsonValue flag = archived.at(random.bounded(int(archived.size())));
            // An invalid value leaves `archived` out, rather than storing it as null.
            if (!flag.isUndefined())
                entry.insert("archived", flag);
            transaction->put({domain, "ledger", key}, entry);
            // Each write commits on its own, so later steps read it.
            transaction->commit();
            if (!keys.contains(key))
                keys << key;
            continue;
        }
        const bool to = random.bounded(2);
        const QString endpoint = endpoints.at(random.bounded(int(endpoints.size())));
        // `bounded(-1, 5)` yields -1 to 4, so days `first - 1` and `first + 4`, just outside the
        // seeded dates, are compared too; case 0's date lands in `first - 1`.
        const qint64 day = first + random.bounded(-1, 5);
        // Sorting by `_key` lets the comparison ignore the order that each path returns.
        const auto sorted = [](QList<QJsonObject> entries) {
            std::sort(entries.begin(), entries.end(), [](const QJsonObject &a, const QJsonObject &b) {
                return a["_key"].toString() < b["_key"].toString();
            });
            return entries;
        };
        // Both reads use the same endpoint, direction and millisecond bounds of one day.
        const QList<QJsonObject> read =
            sorted(transaction->ledgerEntriesOf(domain, to, endpoint, day * Day, (day + 1) * Day));
        const QList<QJsonObject> selected = sorted(StoreScan::all(
            *transaction, domain, "ledger",
            StoreTransaction::ledgerEntriesCondition(to, endpoint, day * Day, (day + 1) * Day)));
        // The message holds the seed and step needed to replay a mismatch.
        QVERIFY2(read == selected,
                 qPrintable(QStringLiteral("seed %1, step %2: %3 of %4 on day %5: %6 read, %7 selected")
                                .arg(seed)
                                .arg(step)
                                .arg(to ? "_to" : "_from", endpoint)
                                .arg(day)
                                .arg(read.size())
                                .arg(selected.size())));
    }
}
