#include "day_sums_test.h"

#include "ledger_fixture.h"

#include <QJsonArray>
#include <QTest>

void DaySumsTest::ownArchivedMemberOnly_data()
{
    // Members an entry of 10 from the main account to ali is stored with, before any balance record
    // of theirs; and whether it counts.
    QTest::addColumn<QJsonObject>("members");
    QTest::addColumn<bool>("counts");
    const QString nul = QStringLiteral("Fiş") + QChar(0) + QStringLiteral("1");
    const QJsonObject nested{{"archived", true}};
    QTest::newRow("U+0000, archived in a member")
        << QJsonObject{{"description", nul}, {"details", nested}} << true;
    QTest::newRow("U+0000, archived in a list")
        << QJsonObject{{"description", nul}, {"attachments", QJsonArray{nested}}} << true;
    QTest::newRow("U+0000, archived false") << QJsonObject{{"description", nul}, {"archived", false}} << true;
    QTest::newRow("U+0000, archived") << QJsonObject{{"description", nul}, {"archived", true}} << false;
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
    for (auto it = members.begin(); it != members.end(); ++it)
        entry.insert(it.key(), *it);
    fixture.seed(entry);

    // The first write on its endpoints builds their records from the store's sums per day.
    const QJsonObject added =
        fixture.book("accounts/main", "employees/ali", 1, "TRY", LedgerFixture::FirstDay + LedgerFixture::Day)
            .object();
    QVERIFY2(!added.contains("error"), qPrintable(added["error"].toString()));
    QCOMPARE(added["to_balance"].toDouble(), counts ? 11.0 : 1.0);
    QCOMPARE(added["from_balance"].toDouble(), counts ? -11.0 : -1.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}
