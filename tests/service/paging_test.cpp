#include "paging_test.h"

#include "request_context.h"
#include "test_client.h"
#include "test_service.h"
#include "token_service.h"

#include <QJsonArray>
#include <QTest>

namespace {

void writeTasks(TestClient &client, int count, const QString &prefix = "t")
{
    for (int i = 0; i < count; ++i)
        client.run("record.new",
                   {{"collection", "task"}, {"record", QJsonObject{{"name", prefix + QString::number(i)}}}});
}

QStringList names(const QJsonArray &records)
{
    QStringList out;
    for (const QJsonValue &r : records)
        out << r.toObject().value("name").toString();
    return out;
}

} // namespace

void PagingTest::listsEveryPageOnce()
{
    TestService service([](Config &c) { c.pageSize = 2; });
    TestClient client(service.url(), service.token());
    writeTasks(client, 5);

    const auto first = client.run("collection.list", {{"collection", "task"}});
    QCOMPARE(first.object().value("result").toArray().size(), 2);
    QCOMPARE(first.object().value("hasMore"), QJsonValue(true));
    // A record written between pages joins the end without shifting what follows.
    writeTasks(client, 1, "late");
    QStringList seen = names(first.object().value("result").toArray());
    QJsonObject page = first.object();
    while (page.value("hasMore").toBool()) {
        page = client.run("cursor.next", {{"id", page.value("id")}, {"hasMore", true}}).object();
        seen << names(page.value("result").toArray());
    }
    QCOMPARE(seen, QStringList({"t0", "t1", "t2", "t3", "t4", "late0"}));
    // A finished cursor is gone.
    QCOMPARE(client.run("cursor.next", {{"id", first.object().value("id")}}).errorCode(),
             QStringLiteral("cursor_expired"));
}

void PagingTest::refusedCursors_data()
{
    QTest::addColumn<QString>("who");
    QTest::newRow("unknown") << "unknown";
    QTest::newRow("expired") << "expired";
    QTest::newRow("other company") << "other company";
    QTest::newRow("other user of the company") << "other user";
}

void PagingTest::refusedCursors()
{
    QFETCH(QString, who);

    TestService service([](Config &c) {
        c.pageSize = 1;
        c.cursorIdle = std::chrono::milliseconds(300);
    });
    TestClient client(service.url(), service.token());
    writeTasks(client, 3);
    const QJsonObject first = client.run("collection.list", {{"collection", "task"}}).object();
    QString id = first.value("id").toString();
    QVERIFY(!id.isEmpty());

    if (who == "unknown") {
        id = "AAAAAAAAAAAAAAAAAAAAAA";
    } else if (who == "expired") {
        QTest::qWait(500);
    } else if (who == "other company") {
        client.setToken(service.createCompany().token);
    } else {
        const TestService::Company &company = service.company();
        client.setToken(service.service().tokens().issue({company.domain, "login/someone-else"}));
    }
    const auto reply = client.run("cursor.next", {{"id", id}, {"hasMore", true}});
    QCOMPARE(reply.errorCode(), QStringLiteral("cursor_expired"));
    QVERIFY(!reply.object().contains("result"));
}

void PagingTest::namedQueryPagesSitInData()
{
    TestService service([](Config &c) { c.pageSize = 2; });
    service.service().actions().addNamedQuery("count_to", [](RequestContext &, const QJsonObject &vars) {
        QJsonArray out;
        for (int i = 1; i <= vars.value("n").toInt(); ++i)
            out.append(QJsonObject{{"n", i}});
        return out;
    });
    TestClient client(service.url(), service.token());

    QJsonObject reply =
        client.run("query.named", {{"query_key", "count_to"}, {"vars", QJsonObject{{"n", 5}}}}).object();
    int pages = 1;
    QJsonArray all = reply.value("data").toObject().value("result").toArray();
    while (reply.value("data").toObject().value("hasMore").toBool()) {
        QVERIFY(!reply.contains("result"));
        reply =
            client.run("cursor.next", {{"id", reply.value("data").toObject().value("id")}, {"hasMore", true}})
                .object();
        for (const QJsonValue &v : reply.value("data").toObject().value("result").toArray())
            all.append(v);
        ++pages;
    }
    QCOMPARE(pages, 3);
    QCOMPARE(all.size(), 5);
    QCOMPARE(all.last().toObject().value("n").toInt(), 5);
}

void PagingTest::unknownNamedQuery()
{
    TestService service;
    TestClient client(service.url(), service.token());
    const auto reply = client.run("query.named", {{"query_key", "no_such_query"}, {"vars", QJsonObject()}});
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.object().value("data").toObject().value("error").toString().section(u'|', 0, 0),
             "bad_request");
}

void PagingTest::companiesSeeOnlyTheirOwn()
{
    TestService service([](Config &c) { c.pageSize = 2; });
    TestClient mine(service.url(), service.token());
    TestClient theirs(service.url(), service.createCompany().token);
    writeTasks(mine, 3, "mine");
    writeTasks(theirs, 3, "theirs");

    QCOMPARE(names(mine.listAll("collection.list", {{"collection", "task"}})),
             QStringList({"mine0", "mine1", "mine2"}));
    QCOMPARE(names(theirs.listAll("collection.filter",
                                  {{"collection", "task"}, {"query", "(r.archived != true)"}})),
             QStringList({"theirs0", "theirs1", "theirs2"}));
    // Replacing with another company's "_id" creates a record of one's own; theirs stays.
    const QJsonObject their = theirs.listAll("collection.list", {{"collection", "task"}}).first().toObject();
    QJsonObject takeover = their;
    takeover.insert("name", "taken");
    mine.run("record.new", {{"collection", "task"}, {"record", takeover}});
    QCOMPARE(names(theirs.listAll("collection.list", {{"collection", "task"}})).first(), "theirs0");
}
