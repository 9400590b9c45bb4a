/*
 * Tests how the service pages replies through cursors. "collection.list", "collection.filter" and
 * "query.named" each answer a first page with an "id" and "hasMore", and "cursor.next" with that
 * id fetches the following pages. Named query replies carry these fields under "data" rather than
 * at the top. Cases cover a list read across pages with a write in between, and cursors refused as
 * expired for several reasons. Others cover the per-user cap and the memory bounds of the
 * CursorRegistry, company isolation, a ledger query that reads its later pages only when they are
 * asked for, and how read completions appear in a page's records.
 */
#include "paging_test.h"

#include "accounts/token_service.h"
#include "protocol/request_context.h"
#include "store/cursor_registry.h"
#include "test_client.h"
#include "test_service.h"

#include <QDateTime>
#include <QJsonArray>
#include <QTest>

namespace {

// Names are the prefix followed by the index, e.g. count 3 gives t0, t1, t2, which later checks
// compare in order.
void writeTasks(TestClient &client, int count, const QString &prefix = "t")
{
    for (int i = 0; i < count; ++i)
        client.run("record.new",
                   {{"collection", "task"}, {"record", QJsonObject{{"name", prefix + QString::number(i)}}}});
}

// A named query "count_to" answering {"n": 1} … {"n": vars.n}.
void addCountTo(TestService &service)
{
    // The answer is built whole in memory; a missing or non-numeric n reads as 0 and gives an
    // empty list.
    service.service().actions().addNamedQuery("count_to", [](RequestContext &, const QJsonObject &vars) {
        QJsonArray out;
        for (int i = 1; i <= vars.value("n").toInt(); ++i)
            out.append(QJsonObject{{"n", i}});
        return out;
    });
}

QStringList names(const QJsonArray &records)
{
    QStringList out;
    for (const QJsonValue &r : records)
        out << r.toObject().value("name").toString();
    return out;
}

// The records of every page of a named query, from its first reply on.
QJsonArray namedPages(TestClient &client, QJsonObject reply)
{
    // Both the first reply and each cursor.next reply are read under "data"; the loop ends with
    // the first page whose hasMore is not true.
    QJsonArray all;
    for (;;) {
        const QJsonObject page = reply.value("data").toObject();
        for (const QJsonValue &record : page.value("result").toArray())
            all.append(record);
        if (!page.value("hasMore").toBool())
            return all;
        reply = client.run("cursor.next", {{"id", page.value("id")}, {"hasMore", true}}).object();
    }
}

// A filter of tasks whose condition names a text of length characters.
QJsonObject longFilter(int length)
{
    // The condition compares r.name with a variable, so the text of length characters is carried
    // in vars and counts toward the cursor's size.
    return {{"collection", "task"},
            {"query", "(r.name != @long)"},
            {"vars", QJsonObject{{"long", QString(length, u'x')}}}};
}

} // namespace

void PagingTest::listsEveryPageOnce()
{
    // With page size 2, the five tasks come as pages of 2, 2 and 1, and the record written later
    // comes after them.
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
    // Follows the cursor until hasMore is false; each later page comes from the id of the page
    // before it.
    while (page.value("hasMore").toBool()) {
        page = client.run("cursor.next", {{"id", page.value("id")}, {"hasMore", true}}).object();
        seen << names(page.value("result").toArray());
    }
    QCOMPARE(seen, QStringList({"t0", "t1", "t2", "t3", "t4", "late0"}));
    // A finished cursor is gone.
    QCOMPARE(client.run("cursor.next", {{"id", first.object().value("id")}}).errorCode(),
             QStringLiteral("cursor_expired"));
}

// Five ways a cursor is refused, each tried for a plain list and for a named query: ten rows in
// all.
void PagingTest::refusedCursors_data()
{
    QTest::addColumn<QString>("who");
    QTest::addColumn<bool>("named");
    for (const bool named : {false, true}) {
        const char *kind = named ? "named query" : "list";
        QTest::addRow("%s, unknown", kind) << "unknown" << named;
        QTest::addRow("%s, expired", kind) << "expired" << named;
        QTest::addRow("%s, dropped beyond the cap", kind) << "dropped" << named;
        QTest::addRow("%s, other company", kind) << "other company" << named;
        QTest::addRow("%s, other user of the company", kind) << "other user" << named;
    }
}

void PagingTest::refusedCursors()
{
    QFETCH(QString, who);
    QFETCH(bool, named);

    // Page size 1 keeps the first cursor open over three tasks or three counted numbers; the 300
    // ms idle limit lets the "expired" row time out within its 500 ms wait.
    TestService service([](Config &c) {
        c.pageSize = 1;
        c.cursorIdle = std::chrono::milliseconds(300);
    });
    addCountTo(service);
    TestClient client(service.url(), service.token());
    writeTasks(client, 3);
    // Opens a cursor of the row's kind; for a named query the page fields are taken from under
    // "data".
    const auto open = [&client, named] {
        if (!named)
            return client.run("collection.list", {{"collection", "task"}}).object();
        return client.run("query.named", {{"query_key", "count_to"}, {"vars", QJsonObject{{"n", 3}}}})
            .object()
            .value("data")
            .toObject();
    };
    QString id = open().value("id").toString();
    QVERIFY(!id.isEmpty());

    if (who == "unknown") {
        // Whether an unknown id was a named query's cannot be told; it answers at the top level.
        id = "AAAAAAAAAAAAAAAAAAAAAA";
        named = false;
    } else if (who == "expired") {
        QTest::qWait(500);
    } else if (who == "dropped") {
        // MaxPerUser more cursors, each still open, push the first one out of the user's
        // allowance.
        for (qsizetype i = 0; i < CursorRegistry::MaxPerUser; ++i)
            QVERIFY(open().value("hasMore").toBool());
    } else if (who == "other company") {
        // The cursor id stays valid, but it belongs to the first token's user, so a token of
        // another company must be refused.
        client.setToken(service.createCompany().token);
    } else {
        const TestService::Company &company = service.company();
        // Same domain, different user id, issued by the service's own TokenService, so only the
        // user differs from the cursor's owner.
        client.setToken(service.service().tokens().issue({company.domain, "login/someone-else"}));
    }
    const auto reply = client.run("cursor.next", {{"id", id}, {"hasMore", true}});
    // For named queries data.error also carries the code before its first '|'; for lists
    // data.error is absent, toString gives an empty text, and section gives an empty text too.
    QCOMPARE(reply.errorCode(), QStringLiteral("cursor_expired"));
    QVERIFY(!reply.object().contains("result"));
    const QJsonValue inData = reply.object().value("data").toObject().value("error");
    QCOMPARE(inData.toString().section(u'|', 0, 0), named ? QStringLiteral("cursor_expired") : QString());
}

void PagingTest::cursorsPerUserAreCapped()
{
    TestService service([](Config &c) { c.pageSize = 1; });
    TestClient client(service.url(), service.token());
    TestClient other(service.url(), service.createCompany().token);
    writeTasks(client, 2);
    writeTasks(other, 2);
    const QString othersFirst =
        other.run("collection.list", {{"collection", "task"}}).object().value("id").toString();

    QStringList ids;
    // The first user opens three times the cap; with the other user's one cursor the registry
    // holds MaxPerUser + 1, which shows the cap counts per user and drops that user's oldest
    // cursors.
    for (qsizetype i = 0; i < 3 * CursorRegistry::MaxPerUser; ++i)
        ids << client.run("collection.list", {{"collection", "task"}}).object().value("id").toString();
    QCOMPARE(service.service().cursors().size(), CursorRegistry::MaxPerUser + 1);

    // The newest cursors and another user's stay usable.
    QCOMPARE(client.run("cursor.next", {{"id", ids.last()}}).object().value("result").toArray().size(), 1);
    QCOMPARE(other.run("cursor.next", {{"id", othersFirst}}).object().value("result").toArray().size(), 1);
    QCOMPARE(client.run("cursor.next", {{"id", ids.first()}}).errorCode(), QStringLiteral("cursor_expired"));
}

// Five numbers at two a page give pages of 2, 2 and 1, hence three pages, and the top level of a
// reply never holds "result".
void PagingTest::namedQueryPagesSitInData()
{
    TestService service([](Config &c) { c.pageSize = 2; });
    addCountTo(service);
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
    // An unknown query key still answers status 200, with bad_request as the part of data.error
    // before the first '|'.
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

    // Each company lists only its own three tasks, both by list and by filter.
    QCOMPARE(names(mine.listAll("collection.list", {{"collection", "task"}})),
             QStringList({"mine0", "mine1", "mine2"}));
    QCOMPARE(names(theirs.listAll("collection.filter",
                                  {{"collection", "task"}, {"query", "(r.archived != true)"}})),
             QStringList({"theirs0", "theirs1", "theirs2"}));
    // Replacing with another company's "_id" creates a record of one's own; theirs stays.
    const QJsonObject their = theirs.listAll("collection.list", {{"collection", "task"}}).first().toObject();
    // The copy keeps their "_id" and the rest of their members with only the name changed; writing
    // it as mine must leave their first record named "theirs0".
    QJsonObject takeover = their;
    takeover.insert("name", "taken");
    mine.run("record.new", {{"collection", "task"}, {"record", takeover}});
    QCOMPARE(names(theirs.listAll("collection.list", {{"collection", "task"}})).first(), "theirs0");
}

void PagingTest::ledgerQueryCursorKeepsItsPlaceNotItsRecords()
{
    TestService service([](Config &c) { c.pageSize = 2; });
    TestClient client(service.url(), service.token());
    const QString domain = service.company().domain;
    // Seeded straight into the company's domain; each account's "_key" is the part of its id after
    // the slash, e.g. "cash".
    for (const char *id : {"accounts/cash", "accounts/bank"})
        service.seed(domain, {{"_id", id}, {"_key", QString(id).section(u'/', 1)}, {"name", id}});
    // Books an entry of the given value from cash to bank, dated by the milliseconds in "date",
    // and answers the new entry's "_id".
    const auto book = [&](qint64 date, double value) {
        const QJsonObject record{{"_from", "accounts/cash"},
                                 {"_to", "accounts/bank"},
                                 {"value", value},
                                 {"currency", "TRY"},
                                 {"tags", QJsonArray{"payment"}}};
        const auto reply = client.run(
            "record.new", {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{date}}});
        return reply.object().value("_id").toString();
    };
    constexpr qint64 Day = 24 * 3600 * 1000;
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    QStringList ids;
    // Five entries of 10 each, dated five days ago down to one day ago, oldest first.
    for (int n = 0; n < 5; ++n)
        ids << book(now - (5 - n) * Day, 10);

    const QJsonObject first = client
                                  .run("query.named", {{"query_key", "get_ledger_transactions_last_month"},
                                                       {"vars", QJsonObject{{"entity_id", "accounts/bank"}}}})
                                  .object();
    // Two of the five entries on the first page, so the cursor stays open for the rest.
    QCOMPARE(first.value("data").toObject().value("result").toArray().size(), 2);
    // The cursor keeps where the list stands, a few hundred bytes whatever the list's length.
    QVERIFY2(service.service().cursors().bytes() < 2048,
             qPrintable(QString::number(service.service().cursors().bytes())));
    // The later pages are read when they are asked for: an entry archived meanwhile is gone, one
    // written meanwhile comes, and balances are those of then.
    QCOMPARE(client.run("ledger.archive", {{"ids", QJsonArray{ids.at(3)}}}).errorCode(), QString());
    // Booked while the cursor is open, and dated six days ago, before every other entry.
    const QString late = book(now - 6 * Day, 5);
    const QJsonArray all = namedPages(client, first);
    QStringList seen;
    for (const QJsonValue &record : all)
        seen << record["_id"].toString();
    // The archived entry ids.at(3) is left out; the entry written after the first page still
    // comes, and it comes last.
    QCOMPARE(seen, QStringList({ids.at(0), ids.at(1), ids.at(2), ids.at(4), late}));
    // Balances of the bank account after each entry, the late entry dated before them all.
    QCOMPARE(all.at(2)["to_balance"].toDouble(), 35.0);
    QCOMPARE(all.at(4)["to_balance"].toDouble(), 5.0);
    // Reading the last page frees the cursor, leaving the registry empty.
    QCOMPARE(service.service().cursors().size(), 0);
}

void PagingTest::cursorMemoryIsBounded()
{
    // Room for two cursors of long conditions; one of them alone is well inside a cursor's bound.
    TestService service([](Config &c) {
        // A single cursor may take up to 64 KiB, but all cursors together only 50 KiB, so the
        // total is the bound that binds first.
        c.pageSize = 1;
        c.maxCursorBytes = 64 * 1024;
        c.maxCursorBytesTotal = 50 * 1024;
    });
    TestClient heavy(service.url(), service.token());
    // A second user of the same company, so the registry can be seen to choose among users when it
    // must give one up.
    TestClient light(service.url(), service.createUser(service.company().domain, {"manager"}).token);
    writeTasks(heavy, 2);

    // A condition longer than a cursor may keep is refused before any page.
    const auto refused = heavy.run("collection.filter", longFilter(40 * 1024));
    // Refused with bad_query, and no cursor was kept for it.
    QCOMPARE(refused.errorCode(), QStringLiteral("bad_query"));
    QCOMPARE(service.service().cursors().size(), 0);

    // Cursors kept in the database (PostgreSQL) take none of the instance's memory.
    if (!service.database().isEmpty())
        return;
    const QString lightId = light.run("collection.list", {{"collection", "task"}}).object()["id"].toString();
    QStringList heavyIds;
    // Three filters, each carrying a 10 KiB condition text.
    for (int i = 0; i < 3; ++i)
        heavyIds << heavy.run("collection.filter", longFilter(10 * 1024)).object()["id"].toString();
    // The third did not fit beside the others: the user holding the most gave up its oldest.
    QVERIFY(service.service().cursors().bytes() <= 50 * 1024);
    // Three cursors remain: the light user's and the heavy user's two newest; the first heavy
    // cursor was the one given up.
    QCOMPARE(service.service().cursors().size(), 3);
    QCOMPARE(heavy.run("cursor.next", {{"id", heavyIds.first()}}).errorCode(),
             QStringLiteral("cursor_expired"));
    QCOMPARE(heavy.run("cursor.next", {{"id", heavyIds.last()}}).object()["result"].toArray().size(), 1);
    QCOMPARE(light.run("cursor.next", {{"id", lightId}}).object()["result"].toArray().size(), 1);
}

void PagingTest::completedMembersFollowTheStoredText_data()
{
    // Each row gives the stored members and the completed members; the later rows cover a member
    // that is already stored.
    QTest::addColumn<QJsonObject>("stored");    // members of the stored record besides its address
    QTest::addColumn<QJsonObject>("completed"); // what the completion sets
    QTest::newRow("numbers") << QJsonObject{{"name", "n"}}
                             << QJsonObject{{"a", 5}, {"b", 1234.5}, {"c", -0.1}};
    QTest::newRow("large and small numbers")
        << QJsonObject{{"name", "n"}}
        << QJsonObject{{"a", 1e15}, {"b", 922337203685477.5}, {"c", qint64(1) << 53}};
    QTest::newRow("texts, lists and objects")
        << QJsonObject{{"name", "n"}, {"tags", QJsonArray{"x"}}}
        << QJsonObject{{"a", "q\"u\\ö"}, {"b", QJsonArray{1, "x"}}, {"c", QJsonObject{{"k", true}}}};
    QTest::newRow("null and false") << QJsonObject{{"name", "n"}}
                                    << QJsonObject{{"a", QJsonValue()}, {"b", false}};
    QTest::newRow("nothing set") << QJsonObject{{"name", "n"}} << QJsonObject{};
    // A record that holds one of the members already is written anew, never with it twice.
    QTest::newRow("one held") << QJsonObject{{"name", "n"}, {"b", 7}} << QJsonObject{{"a", 1}, {"b", 2}};
    // Here the stored record has no name, and it holds b, which the completion does not set.
    QTest::newRow("one held, not set") << QJsonObject{{"b", 7}} << QJsonObject{{"a", 1}};
}

// A page writes what a read completion sets after a record's stored text when the record holds
// none of it: the page's record is then the stored record with those members, as if written whole.
void PagingTest::completedMembersFollowTheStoredText()
{
    QFETCH(QJsonObject, stored);
    QFETCH(QJsonObject, completed);
    TestService service;
    TestClient client(service.url(), service.token());
    QJsonObject record = stored;
    record.insert("_id", "task/t1");
    record.insert("_key", "t1");
    // Seeded directly into the company's domain, so the stored text holds exactly these members.
    service.seed(service.company().domain, record);
    // The completion copies every completed member into each record read from "task", and names a,
    // b and c as the members it may set.
    service.service().actions().setReadCompletion("task",
                                                  [&](RequestContext &, QList<QJsonObject> &records) {
                                                      for (QJsonObject &r : records) {
                                                          for (auto it = completed.begin();
                                                               it != completed.end(); ++it)
                                                              r.insert(it.key(), it.value());
                                                      }
                                                      return QJsonObject();
                                                  },
                                                  {"a", "b", "c"});

    // The raw reply body is kept so the text of each member can be counted below, not only the
    // parsed object.
    const TestClient::Reply reply = client.run("collection.list", {{"collection", "task"}});
    const QJsonArray result = reply.object().value("result").toArray();
    QCOMPARE(result.size(), 1);
    QJsonObject expected = record;
    for (auto it = completed.begin(); it != completed.end(); ++it)
        expected.insert(it.key(), it.value());
    // The page's record must equal the stored record with the completed members put over it.
    QCOMPARE(result.at(0).toObject(), expected);
    // Each of "a":, "b": and "c": must appear once in the raw body when the expected record holds
    // that member, and never otherwise, so a member already stored is not written a second time.
    for (const char *member : {"\"a\":", "\"b\":", "\"c\":"})
        QVERIFY2(reply.body.count(member) == (expected.contains(QString(member).mid(1, 1)) ? 1 : 0),
                 reply.body.constData());
}
