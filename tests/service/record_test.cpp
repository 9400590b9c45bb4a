#include "record_test.h"

#include "record_writer.h"
#include "request_context.h"
#include "test_client.h"
#include "test_service.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

QJsonObject write(TestClient &client, const QString &collection, const QJsonObject &record)
{
    const auto reply = client.run("record.new", {{"collection", collection}, {"record", record}});
    if (reply.object().contains("error") || !reply.object().contains("_id"))
        qWarning() << "record.new failed:" << reply.body;
    return reply.object();
}

} // namespace

void RecordTest::createStampsRecord()
{
    TestService service;
    TestClient client(service.url(), service.token());
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject stored = write(client, "task", {{"name", "Sıva"}, {"amount", 12.5}});

    QVERIFY(!stored.contains("error"));
    const QString key = stored.value("_key").toString();
    QVERIFY(QRegularExpression("^[A-Za-z0-9_-]{16,}$").match(key).hasMatch());
    QCOMPARE(stored.value("_id").toString(), "task/" + key);
    QVERIFY(!stored.value("_rev").toString().isEmpty());
    QVERIFY(stored.value("created_at").toDouble() >= before);
    QCOMPARE(stored.value("created_by").toString(), service.company().userId);
    QCOMPARE(stored.value("updated_by").toString(), service.company().userId);
    QCOMPARE(stored.value("name").toString(), "Sıva");
    // Nothing the client did not send, besides identity and stamps (a null member would
    // change what conditions such as r.project_contractor_id == @id select).
    QStringList members = stored.keys();
    members.sort();
    QCOMPARE(members, QStringList({"_id", "_key", "_rev", "amount", "created_at", "created_by", "name",
                                   "updated_at", "updated_by"}));

    const QJsonObject again = write(client, "task", stored);
    QCOMPARE(again.value("_id"), stored.value("_id"));
    QVERIFY(again.value("_rev") != stored.value("_rev"));
    QCOMPARE(client.listAll("collection.list", {{"collection", "task"}}).size(), 1);
}

void RecordTest::createGivesZeroBalances_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QStringList>("balances");
    QTest::newRow("employees") << "employees" << QStringList{"balance"};
    QTest::newRow("accounts") << "accounts" << QStringList{"balance"};
    QTest::newRow("projects") << "projects" << QStringList{"balance"};
    QTest::newRow("contractors") << "contractors" << QStringList{"balance"};
    QTest::newRow("links") << "project_contractors" << QStringList{"balance", "total_paid", "total_due"};
    QTest::newRow("agenda") << "agenda" << QStringList{};
}

void RecordTest::createGivesZeroBalances()
{
    QFETCH(QString, collection);
    QFETCH(QStringList, balances);

    TestService service;
    TestClient client(service.url(), service.token());
    // A client-sent balance is never taken over.
    const QJsonObject stored =
        write(client, collection, {{"name", "a"}, {"balance", QJsonObject{{"TRY", 99}}}});
    const QJsonObject zero{{"TRY", 0}, {"AZN", 0}, {"PLN", 0}, {"USD", 0}, {"EUR", 0}};
    for (const QString &member : balances)
        QCOMPARE(stored.value(member).toObject(), zero);
    if (balances.isEmpty())
        QVERIFY(!stored.contains("balance"));
}

void RecordTest::replaceKeepsOwnedMembers()
{
    TestService service;
    const QJsonObject balance{{"TRY", -250}, {"AZN", 0}, {"PLN", 0}, {"USD", 10}, {"EUR", 0}};
    const QJsonObject original{{"_id", "employees/e1"}, {"_key", "e1"},       {"name", "Ali"},
                               {"balance", balance},    {"created_at", 1000}, {"created_by", "login/first"}};
    service.seed(service.company().domain, original);

    TestClient client(service.url(), service.token());
    QJsonObject stale = original;
    stale.insert("name", "Ali Veli");
    stale.insert("balance", QJsonObject{{"TRY", 0}});
    stale.insert("created_by", "login/intruder");
    stale.insert("created_at", 5);
    const QJsonObject stored = write(client, "employees", stale);

    QCOMPARE(stored.value("name").toString(), "Ali Veli");
    QCOMPARE(stored.value("balance").toObject(), balance);
    QCOMPARE(stored.value("created_by").toString(), "login/first");
    QCOMPARE(stored.value("created_at").toInteger(), 1000);
    QCOMPARE(stored.value("updated_by").toString(), service.company().userId);
    const QJsonArray listed = client.listAll("collection.list", {{"collection", "employees"}});
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().toObject(), stored);
}

void RecordTest::unknownIdIsCreatedWithIt()
{
    TestService service;
    TestClient client(service.url(), service.token());
    const QJsonObject stored = write(client, "settings", {{"_id", "settings/company"}, {"name", "Yapı"}});
    QCOMPARE(stored.value("_key").toString(), "company");

    // The same "_id" in another company is another record.
    const TestService::Company other = service.createCompany();
    TestClient otherClient(service.url(), other.token);
    write(otherClient, "settings", {{"_id", "settings/company"}, {"name", "Başka"}});
    const QJsonArray mine = client.listAll("collection.list", {{"collection", "settings"}});
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().toObject().value("name").toString(), "Yapı");
}

void RecordTest::archivedIsStoredAsSent()
{
    TestService service;
    TestClient client(service.url(), service.token());
    QJsonObject stored = write(client, "accounts", {{"name", "Kasa"}});
    stored.insert("archived", true);
    write(client, "accounts", stored);
    const QJsonArray all = client.listAll("collection.list", {{"collection", "accounts"}});
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().toObject().value("archived"), QJsonValue(true));
    QCOMPARE(
        client.listAll("collection.filter", {{"collection", "accounts"}, {"query", "(r.archived != true)"}})
            .size(),
        0);
}

void RecordTest::collectionWriterTakesOver()
{
    TestService service;
    service.service().actions().setRecordWriter("agenda", [](RequestContext &ctx, const QJsonObject &data) {
        QJsonObject record = data.value("record").toObject();
        record.insert("checked", true);
        return QJsonValue(RecordWriter::store(ctx, "agenda", record));
    });
    TestClient client(service.url(), service.token());
    QCOMPARE(write(client, "agenda", {{"name", "Plan"}}).value("checked"), QJsonValue(true));
    QVERIFY(!write(client, "task", {{"name", "Plan"}}).contains("checked"));
}
