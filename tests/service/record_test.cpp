/*
 * Tests the record.new action from the client side, with a few checks on collection.list and
 * collection.filter. A new record gets an identity and the service's stamps. Forged stamps and
 * client-sent balances are replaced, and owned members survive a replace. A write without the
 * stored revision to a taken "_id" is refused as "conflict", with nothing stored or pushed. Text
 * holding unpaired UTF-16 halves is refused with the member's path, and a writer registered for
 * one collection takes over its writes. Data-driven tests share the TestService in m_rows, and
 * each row makes a new company; the others start their own service.
 */
#include "record_test.h"

#include "protocol/request_context.h"
#include "store/record_store.h"
#include "store/record_writer.h"
#include "test_client.h"
#include "test_service.h"
#include "test_socket.h"
#include "utils/clock.h"

#include <QJsonArray>
#include <QRegularExpression>
#include <QTest>

namespace {

// Sends one record.new and returns the reply object even on failure. A failed write only logs a
// warning, so the caller's own checks on the returned members decide the test.
QJsonObject write(TestClient &client, const QString &collection, const QJsonObject &record)
{
    const auto reply = client.run("record.new", {{"collection", collection}, {"record", record}});
    // A reply without "_id" counts as failed too, since every successful write tested here returns
    // the stored record with its identity.
    if (reply.object().contains("error") || !reply.object().contains("_id"))
        qWarning() << "record.new failed:" << reply.body;
    return reply.object();
}

// Takes the pushes of the write that stored revision rev: its record's, then any more it makes (a
// work item's project with its balance).
bool takePushesOf(TestSocket &socket, const QString &rev)
{
    // If no push carrying rev arrives, this reports false and the caller's QVERIFY fails rather
    // than waiting on later pushes.
    if (!socket.skipPast(rev))
        return false;
    // Drains pushes until next(300) comes back empty. A later staysQuiet check then sees only what
    // a later write sends, not leftovers of this one.
    while (!socket.next(300).isEmpty()) {
    }
    return true;
}

// A new company with the employee and the account that a ledger entry books between.
TestService::Company companyWithEndpoints(TestService &service)
{
    // Both endpoints are seeded straight into the company's domain, so they need no request.
    // Ledger rows in the tests name them as "employees/ali" and "accounts/main" in _from and _to.
    const TestService::Company company = service.createCompany();
    service.seed(company.domain, {{"_id", "employees/ali"}, {"_key", "ali"}, {"name", "Ali"}});
    service.seed(company.domain, {{"_id", "accounts/main"}, {"_key", "main"}, {"name", "Kasa"}});
    return company;
}

} // namespace

void RecordTest::createStampsRecord()
{
    TestService service;
    TestClient client(service.url(), service.token());
    // Taken before the write, so a service-set created_at must be at or after it.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QJsonObject stored = write(client, "task", {{"name", "Sıva"}, {"amount", 12.5}});

    QVERIFY(!stored.contains("error"));
    const QString key = stored.value("_key").toString();
    // The generated key is at least 16 characters of letters, digits, '_' and '-', and the "_id"
    // is the collection and key joined by '/'.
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

    // Sending the stored record back, with its _rev, replaces it. The "_id" stays, the revision
    // changes, and the collection still lists one record.
    const QJsonObject again = write(client, "task", stored);
    QCOMPARE(again.value("_id"), stored.value("_id"));
    QVERIFY(again.value("_rev") != stored.value("_rev"));
    QCOMPARE(client.listAll("collection.list", {{"collection", "task"}}).size(), 1);
}

void RecordTest::creationStampsAreTheServices_data()
{
    QTest::addColumn<QString>("collection");
    // The ledger row sends two dates and one employee link, and expects two stored records. The
    // other rows expect one.
    QTest::addColumn<QJsonObject>("data"); // besides "collection"; "record" gets forged stamps
    QTest::addColumn<int>("records");
    const QJsonObject named{{"name", "Yeni"}};
    QTest::newRow("plain record") << "task" << QJsonObject{{"record", named}} << 1;
    QTest::newRow("new record with its own id")
        << "employees" << QJsonObject{{"record", QJsonObject{{"_id", "employees/new1"}, {"name", "Yeni"}}}}
        << 1;
    QTest::newRow("account") << "accounts" << QJsonObject{{"record", named}} << 1;
    QTest::newRow("project") << "projects" << QJsonObject{{"record", named}} << 1;
    QTest::newRow("project link") << "project_contractors" << QJsonObject{{"record", named}} << 1;
    QTest::newRow("own sync record") << "local_sync" << QJsonObject{{"record", named}} << 1;
    QTest::newRow("ledger bulk write")
        << "ledger"
        << QJsonObject{{"record", QJsonObject{{"_to", "accounts/main"}, {"value", 10}}},
                       {"date", QJsonArray{qint64(1767225600000), qint64(1767312000000)}},
                       {"_employees", QJsonArray{QJsonObject{{"_from", "employees/ali"}}}}}
        << 2;
}

void RecordTest::creationStampsAreTheServices()
{
    QFETCH(QString, collection);
    QFETCH(QJsonObject, data);
    QFETCH(int, records);
    TestService &service = m_rows.get();
    const TestService::Company company = companyWithEndpoints(service);
    TestClient client(service.url(), company.token);
    QJsonObject record = data.value("record").toObject();
    // Forged creation stamps go into every row's record. Each stored copy must still carry the
    // caller's userId and the pinned instant.
    record.insert("created_by", "login/intruder");
    record.insert("created_at", 5);
    data.insert("record", record);
    data.insert("collection", collection);

    const QDateTime instant = QDateTime::fromString("2026-03-04T05:06:07.089Z", Qt::ISODateWithMs);
    // Pins the service clock for this one request only. Records it stores then have updated_at
    // equal to instant, which tells them apart from any other record in the collection; reset
    // follows at once.
    Clock::setNow(instant);
    const auto reply = client.run("record.new", data);
    Clock::reset();
    QVERIFY2(!reply.object().contains("error"), reply.body);

    // The reply and every record this request stored.
    QList<QJsonObject> written{reply.object()};
    // Reads straight from the store through a transaction, not through the client, so every record
    // the request stored is seen as stored, not as a reply.
    const std::unique_ptr<StoreTransaction> transaction = service.service().store().begin();
    for (const StoredRecord &stored :
         transaction->select(company.domain, collection, nullptr, 0, 100).records) {
        if (stored.document.value("updated_at").toInteger() == instant.toMSecsSinceEpoch())
            written << stored.document;
    }
    // The reply is counted besides the stored copies. A plain row gives 1 + 1 = 2 documents, and
    // the ledger row gives 1 + 2 = 3, each checked for the service's stamps.
    QCOMPARE(written.size(), 1 + records);
    for (const QJsonObject &document : std::as_const(written)) {
        QCOMPARE(document.value("created_by").toString(), company.userId);
        QCOMPARE(document.value("created_at").toInteger(), instant.toMSecsSinceEpoch());
    }
}

void RecordTest::createGivesZeroBalances_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QStringList>("balances");
    QTest::newRow("employees") << "employees" << QStringList{"balance"};
    QTest::newRow("accounts") << "accounts" << QStringList{"balance"};
    QTest::newRow("projects") << "projects" << QStringList{"balance"};
    QTest::newRow("contractors") << "contractors" << QStringList{"balance"};
    // Links carry three balance-like members, and each must start as the zero object.
    QTest::newRow("links") << "project_contractors" << QStringList{"balance", "total_paid", "total_due"};
    // An empty list means the collection gets no balance, and the test then checks that the sent
    // one was dropped.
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
    // A zero balance has one member per currency, each 0. The sent {"TRY": 99} must not survive in
    // any of them.
    const QJsonObject zero{{"TRY", 0}, {"AZN", 0}, {"PLN", 0}, {"USD", 0}, {"EUR", 0}};
    for (const QString &member : balances)
        QCOMPARE(stored.value(member).toObject(), zero);
    // For agenda the "balance" member must be absent altogether, not zeroed.
    if (balances.isEmpty())
        QVERIFY(!stored.contains("balance"));
}

void RecordTest::replaceKeepsOwnedMembers()
{
    TestService service;
    // Nonzero amounts, so a kept balance cannot be confused with a reset one.
    const QJsonObject balance{{"TRY", -250}, {"AZN", 0}, {"PLN", 0}, {"USD", 10}, {"EUR", 0}};
    const QJsonObject original{{"_id", "employees/e1"}, {"_key", "e1"},       {"name", "Ali"},
                               {"balance", balance},    {"created_at", 1000}, {"created_by", "login/first"}};
    service.seed(service.company().domain, original);

    TestClient client(service.url(), service.token());
    // The resend changes name, balance and creation stamps. Only name is the client's to change;
    // the others keep the seeded values, and updated_by becomes the caller.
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
    // The listed record equals the reply, so the reply shows exactly what was stored.
    QCOMPARE(listed.first().toObject(), stored);
}

void RecordTest::staleRevisionIsRefused_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QJsonObject>("record");

    QTest::newRow("employee") << "employees" << QJsonObject{{"name", "Ali"}};
    QTest::newRow("project") << "projects" << QJsonObject{{"name", "Köprü"}};
    QTest::newRow("account") << "accounts" << QJsonObject{{"name", "Kasa"}};
    QTest::newRow("contractor") << "contractors" << QJsonObject{{"name", "Demir Usta"}};
    QTest::newRow("project link") << "project_contractors" << QJsonObject{{"name", "Bağlantı"}};
    QTest::newRow("work item") << "task" << QJsonObject{{"name", "Sıva"}, {"amount", 10}};
    QTest::newRow("proposal") << "proposals" << QJsonObject{{"name", "Teklif"}};
    QTest::newRow("agenda") << "agenda" << QJsonObject{{"name", "Şantiye"}};
    QTest::newRow("agenda entry") << "agenda_items" << QJsonObject{{"title", "Toplantı"}};
    QTest::newRow("shift templates") << "local_sync" << QJsonObject{{"type", "shift_template"}};
}

// Two users load one record; the first saves, the second's save names the revision it loaded and is
// refused: nothing is stored or pushed.
void RecordTest::staleRevisionIsRefused()
{
    QFETCH(QString, collection);
    QFETCH(QJsonObject, record);
    TestService &service = m_rows.get();
    const TestService::Company company = service.createCompany();
    TestClient client(service.url(), company.token);
    // Authenticated before any write, so the socket receives the pushes of every save below.
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(company.token));
    const QJsonObject loaded = write(client, collection, record);
    const QString id = loaded.value("_id").toString();

    QJsonObject first = loaded;
    first.insert("description", "birinci");
    const QJsonObject saved = write(client, collection, first);
    QVERIFY(saved.value("_rev") != loaded.value("_rev"));
    // Drains the first save's pushes, so staysQuiet afterwards tests only the refused save.
    QVERIFY(takePushesOf(socket, saved.value("_rev").toString()));
    QJsonObject second = loaded;
    second.insert("description", "ikinci");
    const TestClient::Reply refused =
        client.run("record.new", {{"collection", collection}, {"record", second}});
    // The second save still names the revision both users loaded, which is no longer the stored
    // one.
    QCOMPARE(refused.errorCode(), QStringLiteral("conflict"));
    QVERIFY(socket.staysQuiet(300));
    // Still one record, equal to the first save: the refused write changed nothing.
    const QJsonArray listed = client.listAll("collection.list", {{"collection", collection}});
    QCOMPARE(listed.size(), 1);
    QCOMPARE(listed.first().toObject(), saved);

    // The revision stored now saves; none at all is a new record of a taken "_id".
    second.insert("_rev", saved.value("_rev"));
    const QJsonObject resaved = write(client, collection, second);
    QCOMPARE(resaved.value("description").toString(), QStringLiteral("ikinci"));
    QCOMPARE(resaved.value("_id").toString(), id);
    // Without any "_rev" the record counts as new, and its "_id" is taken, so it is a conflict
    // too.
    second.remove("_rev");
    second.insert("description", "üçüncü");
    QCOMPARE(client.run("record.new", {{"collection", collection}, {"record", second}}).errorCode(),
             QStringLiteral("conflict"));
}

void RecordTest::takenIdIsRefused_data()
{
    QTest::addColumn<QString>("collection");
    // Each row sets its own "_id", so the resend below reuses an existing one.
    QTest::addColumn<QJsonObject>("record"); // stored first, then sent again as a new record

    QTest::newRow("employee") << "employees" << QJsonObject{{"_id", "employees/yeni"}, {"name", "Ali"}};
    QTest::newRow("project") << "projects" << QJsonObject{{"_id", "projects/yeni"}, {"name", "Köprü"}};
    QTest::newRow("account") << "accounts" << QJsonObject{{"_id", "accounts/yeni"}, {"name", "Kasa"}};
    QTest::newRow("work item") << "task"
                               << QJsonObject{{"_id", "task/yeni"}, {"name", "Sıva"}, {"amount", 10}};
    QTest::newRow("agenda entry") << "agenda_items"
                                  << QJsonObject{{"_id", "agenda_items/yeni"}, {"title", "Toplantı"}};
    QTest::newRow("shift templates") << "local_sync"
                                     << QJsonObject{{"_id", "local_sync/yeni"}, {"type", "shift_template"}};
    QTest::newRow("login") << "login"
                           << QJsonObject{{"_id", "login/yeni"},
                                          {"user", "yeni@example.com"},
                                          {"password", "parola123"},
                                          {"roles", QJsonArray{"user"}}};
    QTest::newRow("company settings")
        << "settings" << QJsonObject{{"_id", "settings/company"}, {"companyName", "Yapı"}};
}

void RecordTest::takenIdIsRefused()
{
    QFETCH(QString, collection);
    QFETCH(QJsonObject, record);
    TestService &service = m_rows.get();
    const TestService::Company company = service.createCompany();
    TestClient client(service.url(), company.token);
    TestSocket socket(service.url());
    QVERIFY(socket.authenticate(company.token));
    const QString id = record.value("_id").toString();
    // Finds the record by "_id" through a filter condition. It returns an empty object unless
    // exactly one matches, so comparing with first checks both the count and the content.
    const auto storedOne = [&] {
        const QJsonArray found = client.listAll(
            "collection.filter",
            {{"collection", collection}, {"query", "(r._id == @id)"}, {"vars", QJsonObject{{"id", id}}}});
        return found.size() == 1 ? found.first().toObject() : QJsonObject();
    };
    const QJsonObject first = write(client, collection, record);
    QCOMPARE(first.value("_id").toString(), id);
    QVERIFY(takePushesOf(socket, first.value("_rev").toString()));

    // Another writer's new record with the same "_id": without "_rev", or with an empty one.
    for (const QJsonValue &rev : {QJsonValue(QJsonValue::Undefined), QJsonValue(QString())}) {
        QJsonObject again = record;
        again.insert("description", "ikinci");
        if (!rev.isUndefined())
            again.insert("_rev", rev);
        const TestClient::Reply reply =
            client.run("record.new", {{"collection", collection}, {"record", again}});
        QCOMPARE(reply.errorCode(), QStringLiteral("conflict"));
        QCOMPARE(storedOne(), first);
        QVERIFY(socket.staysQuiet(300));
    }
    // Loaded with its revision, it is replaced.
    QJsonObject loaded = first;
    loaded.insert("description", "düzeltildi");
    loaded.remove("password");
    QCOMPARE(write(client, collection, loaded).value("description").toString(), QStringLiteral("düzeltildi"));
}

void RecordTest::unknownIdIsCreatedWithIt()
{
    TestService service;
    TestClient client(service.url(), service.token());
    // The key is the part of the given "_id" after '/': "settings/company" gives "company".
    const QJsonObject stored = write(client, "settings", {{"_id", "settings/company"}, {"name", "Yapı"}});
    QCOMPARE(stored.value("_key").toString(), "company");

    // The same "_id" in another company is another record.
    const TestService::Company other = service.createCompany();
    TestClient otherClient(service.url(), other.token);
    write(otherClient, "settings", {{"_id", "settings/company"}, {"name", "Başka"}});
    // The list is the caller's company only: its one settings record keeps its own name.
    const QJsonArray mine = client.listAll("collection.list", {{"collection", "settings"}});
    QCOMPARE(mine.size(), 1);
    QCOMPARE(mine.first().toObject().value("name").toString(), "Yapı");
}

void RecordTest::textOfEitherStore_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QJsonObject>("data");
    QTest::addColumn<QString>("refusal"); // the member named; empty: stored as sent
    // A lone high half and a lone low half of a UTF-16 surrogate pair, and U+0000. Each is a
    // single QChar.
    const QString high(QChar(0xD83D));
    const QString low(QChar(0xDE00));
    const QString nul(QChar(0));
    const auto employee = [](const QJsonObject &fields) { return recordNewData("employees", fields); };

    // The refusal names the member by its quoted path under "data". A list element gets its index,
    // as in "data.record.tags[1]".
    QTest::newRow("high half") << "record.new" << employee({{"name", "Ali" + high}})
                               << "\"data.record.name\"";
    QTest::newRow("low half in a list")
        << "record.new" << recordNewData("task", {{"name", "Sıva"}, {"tags", QJsonArray{"a", low + "b"}}})
        << "\"data.record.tags[1]\"";
    // U+0000 between the halves leaves both of them unpaired, so the text is refused even though
    // both halves are present.
    QTest::newRow("pair parted by U+0000")
        << "record.new" << employee({{"name", "Ali"}, {"description", high + nul + low}})
        << "\"data.record.description\"";
    // A bad half in a member's name, not its value, is reported without a path to that member.
    QTest::newRow("member's name") << "record.new" << employee({{"name", "Ali"}, {"not" + low, 1}})
                                   << "a member's name in \"data.record\"";
    QTest::newRow("ledger entry") << "record.new"
                                  << QJsonObject{{"collection", "ledger"},
                                                 {"record", QJsonObject{{"_from", "accounts/main"},
                                                                        {"_to", "employees/ali"},
                                                                        {"value", 10},
                                                                        {"description", nul + high}}},
                                                 {"date", QJsonArray{qint64(1767225600000)}}}
                                  << "\"data.record.description\"";
    // Condition variables are checked like record text, under "data.vars".
    QTest::newRow("condition's value") << "collection.filter"
                                       << QJsonObject{{"collection", "employees"},
                                                      {"query", "(r.name == @name)"},
                                                      {"vars", QJsonObject{{"name", high}}}}
                                       << "\"data.vars.name\"";
    // U+0000 on its own and a complete pair are accepted and must be stored as sent.
    QTest::newRow("U+0000 and a whole pair")
        << "record.new" << employee({{"name", "Ali" + nul + high + low}, {"description", nul}}) << QString();
    // The backslash-u sequences are literal characters here, not halves, so the name is plain
    // text.
    QTest::newRow("escape's text") << "record.new" << employee({{"name", "\\ud800 \\uDE00"}}) << QString();
}

void RecordTest::textOfEitherStore()
{
    QFETCH(QString, action);
    QFETCH(QJsonObject, data);
    QFETCH(QString, refusal);
    TestService &service = m_rows.get();
    const TestService::Company company = companyWithEndpoints(service);
    TestClient client(service.url(), company.token);

    const TestClient::Reply reply = client.run(action, data);
    const auto listed = [&](const QString &collection) {
        return client.listAll("collection.list", {{"collection", collection}});
    };
    // Accepted rows are all employee records. The one the reply names must list every sent member
    // with its sent value.
    if (refusal.isEmpty()) {
        QVERIFY2(reply.errorCode().isEmpty(), reply.body);
        const QString id = reply.object().value("_id").toString();
        const QJsonObject sent = data.value("record").toObject();
        for (const QJsonValue &stored : listed("employees")) {
            if (stored["_id"] != id)
                continue;
            for (auto it = sent.begin(); it != sent.end(); ++it)
                QCOMPARE(stored[it.key()], it.value());
            return;
        }
        QFAIL("the record is not listed");
    }
    // Refused rows must be bad_request, and the error text must contain the expected member path.
    QCOMPARE(reply.errorCode(), QStringLiteral("bad_request"));
    const QString error = reply.object().value("error").toString();
    QVERIFY2(error.contains(refusal), qPrintable(error));
    // Nothing stored.
    QCOMPARE(listed("employees").size(), 1);
    QCOMPARE(listed("task").size(), 0);
    QCOMPARE(listed("ledger").size(), 0);
}

void RecordTest::archivedIsStoredAsSent()
{
    TestService service;
    TestClient client(service.url(), service.token());
    QJsonObject stored = write(client, "accounts", {{"name", "Kasa"}});
    // Archiving is a plain replace carrying the stored revision.
    stored.insert("archived", true);
    write(client, "accounts", stored);
    const QJsonArray all = client.listAll("collection.list", {{"collection", "accounts"}});
    QCOMPARE(all.size(), 1);
    QCOMPARE(all.first().toObject().value("archived"), QJsonValue(true));
    // The filter sees the stored boolean: `r.archived != true` matches nothing once the only
    // account holds true.
    QCOMPARE(
        client.listAll("collection.filter", {{"collection", "accounts"}, {"query", "(r.archived != true)"}})
            .size(),
        0);
}

void RecordTest::collectionWriterTakesOver()
{
    TestService service;
    // Registers a writer for "agenda" only. It marks the record checked and stores it through
    // RecordWriter::store, so its reply is the stored record.
    service.service().actions().setRecordWriter("agenda", [](RequestContext &ctx, const QJsonObject &data) {
        QJsonObject record = data.value("record").toObject();
        record.insert("checked", true);
        return QJsonValue(RecordWriter::store(ctx, "agenda", record));
    });
    TestClient client(service.url(), service.token());
    QCOMPARE(write(client, "agenda", {{"name", "Plan"}}).value("checked"), QJsonValue(true));
    // "task" has no registered writer, so its record is stored without "checked".
    QVERIFY(!write(client, "task", {{"name", "Plan"}}).contains("checked"));
}
