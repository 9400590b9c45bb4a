/*
 * Drives a LedgerFixture's service with payments, work items and edits of links, projects and
 * accounts. It checks the kept balances in three places: the records pushed on the fixture's
 * socket, the stored records, and balanceMismatches, which must stay empty after each step. Each
 * test builds its own fixture and service, except namedQueriesIgnoreMissingIds, whose rows each
 * get a company on the shared m_rows. Tests that expect no push first drain the socket with
 * frames() and then ask it to stay quiet for a set time.
 */
#include "entity_balance_test.h"

#include "ledger_fixture.h"

#include <QDateTime>
#include <QTest>

namespace {

// The link between projects/villa and contractors/usta that the fixture seeds.
const QString Link = QStringLiteral("project_contractors/villa_usta");

// An absent member gives an empty object, so a missing currency reads as 0.0 in the comparisons.
QJsonObject amounts(const QJsonObject &record, const char *member)
{
    return record.value(QLatin1String(member)).toObject();
}

} // namespace

void EntityBalanceTest::contractorAmountsFollowPaymentsItemsAndLinks()
{
    LedgerFixture fixture;

    // 1. A payment to the link (the project's currency is EUR) and one in USD.
    fixture.book("accounts/main", Link, 1000, "EUR", LedgerFixture::FirstDay);
    // The link's amounts are kept per currency, so this USD payment shows beside the EUR one
    // rather than being folded into it.
    fixture.book("accounts/main", Link, 200, "USD", LedgerFixture::FirstDay + LedgerFixture::Day);
    QList<QJsonArray> frames = fixture.frames();
    QJsonObject link = LedgerFixture::pushed(frames, "project_contractors").value(Link);
    QCOMPARE(amounts(link, "total_paid")["EUR"].toDouble(), 1000.0);
    QCOMPARE(amounts(link, "total_paid")["USD"].toDouble(), 200.0);
    QCOMPARE(amounts(link, "total_due")["EUR"].toDouble(), 0.0);
    // With nothing due yet, the balance is due less paid: 0 - 1000 = -1000.
    QCOMPARE(amounts(link, "balance")["EUR"].toDouble(), -1000.0);
    // The contractor's balance follows that of its one link, here the USD payment.
    QCOMPARE(amounts(LedgerFixture::pushed(frames, "contractors")["contractors/usta"], "balance")["USD"]
                 .toDouble(),
             -200.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // 2. A work item of the link.
    const auto item = fixture.write("task", {{"name", "Kaba inşaat"},
                                             {"type", "contractor"},
                                             {"project_id", "projects/villa"},
                                             {"contractor_id", "contractors/usta"},
                                             {"project_contractor_id", Link},
                                             {"amount", 2500.5}});
    QVERIFY2(!item.object().contains("error"), item.body);
    frames = fixture.frames();
    QVERIFY(LedgerFixture::pushed(frames, "task").contains(item.object()["_id"].toString()));
    link = LedgerFixture::pushed(frames, "project_contractors").value(Link);
    // The item's amount counts in EUR, the default currency the fixture gives projects/villa.
    QCOMPARE(amounts(link, "total_due")["EUR"].toDouble(), 2500.5);
    // 2500.5 due less 1000 paid gives 1500.5 in EUR, while the USD side stays at -200 paid.
    QCOMPARE(amounts(link, "balance")["EUR"].toDouble(), 1500.5);
    QCOMPARE(amounts(link, "balance")["USD"].toDouble(), -200.0);
    const QJsonObject contractor = LedgerFixture::pushed(frames, "contractors")["contractors/usta"];
    // The contractor matches its one link, currency by currency.
    QCOMPARE(amounts(contractor, "balance")["EUR"].toDouble(), 1500.5);
    QCOMPARE(amounts(contractor, "balance")["USD"].toDouble(), -200.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // 3. Archiving the link takes its balance off the contractor; the link keeps its own amounts.
    QJsonObject archived = fixture.stored(Link);
    archived.insert("archived", true);
    const auto reply = fixture.write("project_contractors", archived);
    QVERIFY2(!reply.object().contains("error"), reply.body);
    // The write's reply still carries the link's own balance.
    QCOMPARE(amounts(reply.object(), "balance")["EUR"].toDouble(), 1500.5);
    frames = fixture.frames();
    QVERIFY(LedgerFixture::pushed(frames, "project_contractors")[Link]["archived"].toBool());
    // Once its only link is archived, the contractor is left with zero in each of five currencies.
    QCOMPARE(amounts(LedgerFixture::pushed(frames, "contractors")["contractors/usta"], "balance"),
             QJsonObject({{"TRY", 0}, {"AZN", 0}, {"PLN", 0}, {"USD", 0}, {"EUR", 0}}));
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    // 4. The project's default currency is the currency its links' work items count in.
    QJsonObject project = fixture.stored("projects/villa");
    // Switching the project to TRY moves where the item's amount counts, even though the link was
    // archived in step 3.
    project.insert("default_currency", "TRY");
    QVERIFY(!fixture.write("projects", project).object().contains("error"));
    link = LedgerFixture::pushed(fixture.frames(), "project_contractors").value(Link);
    QCOMPARE(amounts(link, "total_due")["TRY"].toDouble(), 2500.5);
    QCOMPARE(amounts(link, "total_due")["EUR"].toDouble(), 0.0);
    // The EUR payment stays in EUR, so EUR is back to 0 due less 1000 paid.
    QCOMPARE(amounts(link, "balance")["EUR"].toDouble(), -1000.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void EntityBalanceTest::projectBalanceIsItemsLessPayments()
{
    LedgerFixture fixture;
    // projects/okul is seeded without a default currency, and its item's amount shows in TRY.
    const auto item = fixture.write(
        "task", {{"name", "Çatı"}, {"type", "project"}, {"project_id", "projects/okul"}, {"amount", 5000}});
    QCOMPARE(amounts(LedgerFixture::pushed(fixture.frames(), "projects")["projects/okul"], "balance")["TRY"]
                 .toDouble(),
             5000.0);

    fixture.book("projects/okul", "accounts/main", 2000, "TRY", LedgerFixture::FirstDay); // the owner pays
    fixture.book("accounts/main", "projects/okul", 300, "TRY", LedgerFixture::FirstDay,
                 {"expense", "yakit"}); // not a payment
    fixture.book("projects/okul", "accounts/bank", 100, "TRY", LedgerFixture::FirstDay,
                 {"transfer"}); // not tagged
    // 5000 due less the 2000 paid gives 3000. The expense and transfer entries leave the balance
    // alone, whichever way they run.
    QCOMPARE(amounts(fixture.stored("projects/okul"), "balance")["TRY"].toDouble(), 3000.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    QJsonObject project = fixture.stored("projects/okul");
    project.insert("default_currency", "USD");
    const QJsonObject switched = fixture.write("projects", project).object();
    // After switching to USD, the item counts in USD while the TRY payment stays in TRY: 5000 USD
    // and -2000 TRY.
    QCOMPARE(amounts(switched, "balance")["USD"].toDouble(), 5000.0);
    QCOMPARE(amounts(switched, "balance")["TRY"].toDouble(), -2000.0);
    QCOMPARE(fixture.balanceMismatches(), QStringList());

    QJsonObject archived = item.object();
    archived.insert("archived", true);
    QVERIFY(!fixture.write("task", archived).object().contains("error"));
    // Archiving the only item takes its 5000 off, leaving 0 USD.
    QCOMPARE(amounts(fixture.stored("projects/okul"), "balance")["USD"].toDouble(), 0.0);
    // A non-numeric amount is refused with bad_request.
    QCOMPARE(fixture.write("task", {{"type", "project"}, {"amount", "çok"}}).errorCode(), "bad_request");
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void EntityBalanceTest::onlyLiveRecordsCount_data()
{
    // What is written with "archived": a new work item of the link, or the link's work item or the
    // link itself edited. Only true leaves a record out of the balances; a value the client cannot
    // read as true or false is refused, since it would count while no page shows the record.
    QTest::addColumn<QString>("target");
    QTest::addColumn<QJsonValue>("archived");
    QTest::addColumn<QString>("error");
    QTest::newRow("new item, archived") << "new item" << QJsonValue(true) << "";
    QTest::newRow("new item, archived as text") << "new item" << QJsonValue("true") << "bad_request";
    QTest::newRow("item edited, archived as text") << "item" << QJsonValue("yes") << "bad_request";
    QTest::newRow("link edited, archived as text") << "link" << QJsonValue("yes") << "bad_request";
}

void EntityBalanceTest::onlyLiveRecordsCount()
{
    QFETCH(QString, target);
    QFETCH(QJsonValue, archived);
    QFETCH(QString, error);
    LedgerFixture fixture;
    const QJsonObject item{{"name", "Kaba inşaat"},          {"type", "contractor"},
                           {"project_id", "projects/villa"}, {"contractor_id", "contractors/usta"},
                           {"project_contractor_id", Link},  {"amount", 2500}};
    // The item and the payment give the link 2500 due and 1000 paid before the write under test.
    const QString itemId = fixture.write("task", item).object()["_id"].toString();
    fixture.book("accounts/main", Link, 1000, "EUR", LedgerFixture::FirstDay);
    // Drains the setup's pushes, so staysQuiet below sees only those of the tested write.
    fixture.frames();
    const QStringList kept{Link, "contractors/usta", "projects/villa"};
    QHash<QString, QJsonObject> before;
    for (const QString &id : kept)
        before.insert(id, fixture.stored(id));
    // A snapshot of every work item, used to show that a refused write added none.
    const QJsonArray items = fixture.all("task");
    // 2500 due less 1000 paid.
    QCOMPARE(amounts(before[Link], "balance")["EUR"].toDouble(), 1500.0);

    // A new item is written afresh. An edit starts from the stored record, so only archived
    // changes.
    QJsonObject record = target == u"new item" ? item : fixture.stored(target == u"item" ? itemId : Link);
    record.insert("archived", archived);
    const auto reply = fixture.write(target == u"link" ? "project_contractors" : "task", record);
    QCOMPARE(reply.errorCode(), error);
    // Every row leaves the three records as they were: a new archived item adds nothing to the
    // balances, and a refused write changes nothing.
    for (const QString &id : kept)
        QCOMPARE(fixture.stored(id), before[id]);
    // A refused write must add no item and push nothing within 200 ms.
    if (!error.isEmpty()) {
        QCOMPARE(fixture.all("task"), items);
        QVERIFY(fixture.socket.staysQuiet(200));
    }
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void EntityBalanceTest::namedQueriesRepairIdempotently_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonObject>("vars");
    QTest::addColumn<QString>("repaired");
    QTest::addColumn<QString>("tag");
    QTest::newRow("link") << "project_contractors_update_balance"
                          << QJsonObject{{"project_id", QJsonValue()}, {"project_contractor_id", Link}}
                          << Link << "project_contractors";
    QTest::newRow("contractor") << "contractor_update_balance"
                                << QJsonObject{{"contractor_id", "contractors/usta"}} << "contractors/usta"
                                << "contractors";
    QTest::newRow("project") << "project_balance_update" << QJsonObject{{"project_id", "projects/villa"}}
                             << "projects/villa"
                             << "projects";
}

void EntityBalanceTest::namedQueriesRepairIdempotently()
{
    QFETCH(QString, key);
    QFETCH(QJsonObject, vars);
    QFETCH(QString, repaired);
    QFETCH(QString, tag);

    LedgerFixture fixture;
    // One tagged payment between the project and the link is the only entry. The frames() call
    // after it drains its pushes.
    fixture.book("projects/villa", Link, 40, "EUR", LedgerFixture::FirstDay, {"payment"});
    fixture.frames();
    QCOMPARE(fixture.balanceMismatches(), QStringList());
    QJsonObject tampered = fixture.stored(repaired);
    // Sets a balance the entries cannot give, written with seed rather than through record.new.
    tampered.insert("balance", QJsonObject{{"EUR", 12345}});
    fixture.seed(tampered);

    // The query answers the one record it touched, its balance agrees with the entries again, and
    // the record is pushed under its collection's tag.
    const auto reply = fixture.query(key, vars);
    const QJsonArray result = reply.object()["data"].toObject()["result"].toArray();
    QCOMPARE(result.size(), 1);
    QCOMPARE(result.at(0)["_id"].toString(), repaired);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
    QVERIFY(LedgerFixture::pushed(fixture.frames(), tag).contains(repaired));

    // Running the query again still answers the record, but leaves it as stored and pushes nothing
    // within 300 ms.
    const QJsonObject before = fixture.stored(repaired);
    QCOMPARE(fixture.query(key, vars).object()["data"].toObject()["result"].toArray().size(), 1);
    QCOMPARE(fixture.stored(repaired), before);
    QVERIFY(fixture.socket.staysQuiet(300));
}

void EntityBalanceTest::namedQueriesIgnoreMissingIds_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonObject>("vars");
    // Rows with an empty, unknown or wrong-collection id, or with the id left out.
    QTest::newRow("link, empty") << "project_contractors_update_balance"
                                 << QJsonObject{{"project_id", QJsonValue()}, {"project_contractor_id", ""}};
    QTest::newRow("link, unknown") << "project_contractors_update_balance"
                                   << QJsonObject{{"project_id", "projects/villa"},
                                                  {"project_contractor_id", "project_contractors/none"}};
    QTest::newRow("contractor, empty") << "contractor_update_balance" << QJsonObject{};
    QTest::newRow("contractor, wrong collection")
        << "contractor_update_balance" << QJsonObject{{"contractor_id", "accounts/main"}};
    QTest::newRow("project, unknown")
        << "project_balance_update" << QJsonObject{{"project_id", "projects/none"}};
    QTest::newRow("last month, empty")
        << "get_ledger_transactions_last_month" << QJsonObject{{"entity_id", ""}};
}

void EntityBalanceTest::namedQueriesIgnoreMissingIds()
{
    QFETCH(QString, key);
    QFETCH(QJsonObject, vars);
    // Each row gets a fresh company on the shared service, so every row starts from the same
    // seeded records.
    LedgerFixture fixture(m_rows.get());
    const QJsonObject reply = fixture.query(key, vars).object();
    // Each row expects no error, an empty result with hasMore false, and no push within 200 ms.
    QVERIFY(!reply.contains("error"));
    QCOMPARE(reply["data"].toObject()["result"].toArray().size(), 0);
    QCOMPARE(reply["data"].toObject()["hasMore"].toBool(), false);
    QVERIFY(fixture.socket.staysQuiet(200));
}

void EntityBalanceTest::lastMonthTransactions()
{
    LedgerFixture fixture;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // Forty days back lies outside the last month, so this entry is left out.
    fixture.book("accounts/main", "employees/ali", 1, "TRY", now - 40 * LedgerFixture::Day);
    const QString recentOut =
        fixture.book("employees/ali", "accounts/claims", 2, "TRY", now - 10 * LedgerFixture::Day)
            .object()["_id"]
            .toString();
    const QString recentIn =
        fixture.book("accounts/main", "employees/ali", 3, "TRY", now).object()["_id"].toString();
    const QString archived =
        fixture.book("accounts/main", "employees/ali", 4, "TRY", now).object()["_id"].toString();
    // Archived straight after being booked, so it is left out too.
    fixture.archive({archived});
    // Booked to another employee, so it is not one of ali's.
    fixture.book("accounts/main", "employees/ayse", 5, "TRY", now);

    const QJsonArray result =
        fixture.client.listAll("query.named", {{"query_key", "get_ledger_transactions_last_month"},
                                               {"vars", QJsonObject{{"entity_id", "employees/ali"}}}});
    // Two entries remain, oldest first: the outgoing one from ten days back, then the incoming one
    // of today.
    QCOMPARE(result.size(), 2);
    QCOMPARE(result.at(0)["_id"].toString(), recentOut);
    QCOMPARE(result.at(1)["_id"].toString(), recentIn);
    QCOMPARE(fixture.balanceMismatches(), QStringList());
}

void EntityBalanceTest::systemAccountsCannotBeArchived_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("error");
    // The four system accounts refuse archiving with forbidden, while an ordinary account takes
    // it.
    QTest::newRow("main") << "accounts/main"
                          << "forbidden";
    QTest::newRow("claims") << "accounts/claims"
                            << "forbidden";
    QTest::newRow("other revenues") << "accounts/other_revenues"
                                    << "forbidden";
    QTest::newRow("other expenses") << "accounts/other_expenses"
                                    << "forbidden";
    QTest::newRow("an ordinary account") << "accounts/bank"
                                         << "";
}

void EntityBalanceTest::systemAccountsCannotBeArchived()
{
    QFETCH(QString, id);
    QFETCH(QString, error);
    LedgerFixture fixture;
    QJsonObject account = fixture.stored(id);
    account.insert("archived", true);
    QCOMPARE(fixture.write("accounts", account).errorCode(), error);
    // The archived flag ends up stored only when the write was accepted.
    QCOMPARE(fixture.stored(id).value("archived").toBool(), error.isEmpty());
    // Anything else may still be changed (in the revision stored now).
    account = fixture.stored(id);
    account.insert("archived", false);
    account.insert("name", "Kasa");
    // Every row accepts clearing archived and renaming, system accounts included.
    QCOMPARE(fixture.write("accounts", account).errorCode(), QString());
}
