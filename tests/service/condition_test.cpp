/*
 * Checks the collection.filter conditions of the service against a fixed set of ledger and task
 * records. A TestService with a page size of 2 is started once, and initTestCase seeds it with
 * each record, keyed by the part of its id after the slash. The filters rows compare the keys
 * returned, in order, and the number of pages the listing took. The refused rows send malformed or
 * unsafe queries, and injectedValueIsPlainText sends a quoted condition as a variable's value. The
 * refused rows expect a bad_query error, and the injected value rows expect no match at all.
 */
#include "condition_test.h"

#include "test_client.h"
#include "test_service.h"

#include <QJsonArray>
#include <QTest>

namespace {

// Ledger and work-item records covering the members the conditions compare: dates on both
// window edges, a date stored as text, records without "archived" and with "archived" null,
// false and true, and endpoints of each kind.
const QList<QJsonObject> &fixture()
{
    // Built once on first call; the L7 date is text, L3 and T3 are archived, L8 has "archived"
    // null and T5 a null project_id.
    static const QList<QJsonObject> records{
        {{"_id", "ledger/L1"},
         {"date", 1000},
         {"_from", "employees/e1"},
         {"_to", "accounts/claims"},
         {"currency", "TRY"},
         {"project_link_id", "projects/p1"}},
        {{"_id", "ledger/L2"},
         {"date", 1500},
         {"_from", "accounts/a1"},
         {"_to", "employees/e1"},
         {"currency", "USD"},
         {"archived", false}},
        {{"_id", "ledger/L3"},
         {"date", 1999},
         {"_from", "employees/e1"},
         {"_to", "accounts/claims"},
         {"currency", "TRY"},
         {"archived", true}},
        {{"_id", "ledger/L4"},
         {"date", 2000},
         {"_from", "employees/e1"},
         {"_to", "accounts/claims"},
         {"currency", "TRY"}},
        {{"_id", "ledger/L5"},
         {"date", 1200},
         {"_from", "projects/p1"},
         {"_to", "accounts/a1"},
         {"currency", "USD"}},
        {{"_id", "ledger/L6"},
         {"date", 999},
         {"_from", "accounts/a1"},
         {"_to", "projects/p1"},
         {"currency", "TRY"},
         {"project_link_id", "projects/p1"}},
        {{"_id", "ledger/L7"}, {"date", "1500"}, {"_from", "employees/e1"}, {"_to", "accounts/claims"}},
        {{"_id", "ledger/L8"},
         {"date", 1700},
         {"_from", "employees/e2"},
         {"_to", "accounts/claims"},
         {"currency", "TRY"},
         {"archived", QJsonValue::Null}},
        {{"_id", "ledger/L9"}, {"date", 1800}, {"_from", "accounts/a1"}, {"_to", "accounts/main"}},
        {{"_id", "task/T1"},
         {"project_id", "projects/p1"},
         {"type", "project"},
         {"contractor_id", "contractors/c1"},
         {"agenda_id", "agenda/a1"},
         {"project_contractor_id", "project_contractors/x1"},
         {"user_id", "employees/e1"}},
        {{"_id", "task/T2"},
         {"project_id", "projects/p1"},
         {"type", "contractor"},
         {"archived", false},
         {"agenda_id", "agenda/a1"}},
        {{"_id", "task/T3"},
         {"project_id", "projects/p1"},
         {"type", "project"},
         {"archived", true},
         {"contractor_id", "contractors/c1"}},
        {{"_id", "task/T4"},
         {"project_id", "projects/p2"},
         {"type", "project"},
         {"project_contractor_id", "project_contractors/x1"},
         {"user_id", "employees/e2"}},
        {{"_id", "task/T5"},
         {"project_id", QJsonValue::Null},
         {"type", "project"},
         {"contractor_id", "contractors/c1"},
         {"agenda_id", "agenda/a1"},
         {"archived", true}},
    };
    return records;
}

// With ">= startdate" and "< enddate", L1 at 1000 falls inside, L4 at 2000 and L6 at 999 outside.
const QJsonObject window{{"startdate", 1000}, {"enddate", 2000}};

// Takes vars by value and adds each key of more, so a key in both ends up with the value from
// more.
QJsonObject with(QJsonObject vars, const QJsonObject &more)
{
    for (auto it = more.begin(); it != more.end(); ++it)
        vars.insert(it.key(), it.value());
    return vars;
}

} // namespace

ConditionTest::ConditionTest() = default;
ConditionTest::~ConditionTest() = default;

void ConditionTest::initTestCase()
{
    m_service = std::make_unique<TestService>([](Config &c) { c.pageSize = 2; });
    m_client = std::make_unique<TestClient>(m_service->url(), m_service->token());
    for (QJsonObject record : fixture()) {
        // "ledger/L1".section('/', 1) gives "L1", the key that the expected lists use.
        record.insert("_key", record.value("_id").toString().section(u'/', 1));
        m_service->seed(m_service->company().domain, record);
    }
}

void ConditionTest::cleanupTestCase()
{
    m_client.reset();
    m_service.reset();
}

void ConditionTest::filters_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QJsonObject>("vars");
    QTest::addColumn<QStringList>("expected");

    // Shared by the two rows that follow; the variable name only has to match the key given in
    // vars.
    const QString employeeMonth =
        "(r.date >= @startdate) AND (r.date < @enddate) AND (r._from == @employeid OR "
        "r._to == @employeid) AND (r.archived != true)";
    // L3 is archived, L4 and L6 fall outside, and L7's text date fails the numeric window; L8
    // passes because a null "archived" is not true.
    QTest::newRow("three-day window")
        << "ledger"
        << "(r.date >= @startdate) AND (r.date < @enddate) AND (r.archived != true)" << window
        << QStringList{"L1", "L2", "L5", "L8", "L9"};
    // Of the e1 records, L3 is archived, L4 ends the window and L7 has a text date, leaving L1 and
    // L2.
    QTest::newRow("employee month") << "ledger" << employeeMonth
                                    << with(window, {{"employeid", "employees/e1"}})
                                    << QStringList{"L1", "L2"};
    // L2 is in USD, so only L1 remains.
    QTest::newRow("employee statement")
        << "ledger" << employeeMonth + " AND (r.currency == @currency)"
        << with(window, {{"employeid", "employees/e1"}, {"currency", "TRY"}}) << QStringList{"L1"};
    QTest::newRow("account window") << "ledger"
                                    << "(r.date >= @startdate) AND (r.date < @enddate) AND (r._to == @id OR "
                                       "r._from == @id) AND (r.archived != true)"
                                    << with(window, {{"id", "accounts/a1"}}) << QStringList{"L2", "L5", "L9"};
    // Variable names are taken as written; they only need to match the keys in vars.
    QTest::newRow("timesheet card")
        << "ledger"
        << "(r.date >= @startdate) AND (r.date < @enddate) AND (r._to == @acoount) AND (r.archived != true)"
        << with(window, {{"acoount", "accounts/claims"}}) << QStringList{"L1", "L8"};
    // L1 and L8 go to accounts/claims and L3 is archived, leaving L2, L5 and L9.
    QTest::newRow("transactions card")
        << "ledger"
        << "(r.date >= @startdate) AND (r.date < @enddate) AND (r._to != @account) AND (r.archived != true)"
        << with(window, {{"account", "accounts/claims"}}) << QStringList{"L2", "L5", "L9"};
    QTest::newRow("yearly chart") << "ledger"
                                  << "(r.date >= @startdate) AND (r.date < @enddate) AND (r.currency == "
                                     "@currenc) AND (r._from == @acoount OR "
                                     "r._to == @acoount) AND (r.archived != true)"
                                  << with(window, {{"currenc", "USD"}, {"acoount", "accounts/a1"}})
                                  << QStringList{"L2", "L5"};
    // With no date bound, L5 (from p1) and L6 (to p1) match.
    QTest::newRow("project ledger")
        << "ledger"
        << "((r._from == @projectid) OR (r._to == @projectid)) AND (r.archived != true)"
        << QJsonObject{{"projectid", "projects/p1"}} << QStringList{"L5", "L6"};
    QTest::newRow("project timesheets")
        << "ledger"
        << "(r.project_link_id == @projectid) AND (r.archived != true)"
        << QJsonObject{{"projectid", "projects/p1"}} << QStringList{"L1", "L6"};
    // Without a date condition, L7 with its text date matches along with L1, L4 and L8.
    QTest::newRow("link payments") << "ledger"
                                   << "(r._to == @id) AND (r.archived != true)"
                                   << QJsonObject{{"id", "accounts/claims"}}
                                   << QStringList{"L1", "L4", "L7", "L8"};
    // All nine ledger records except archived L3; 8 keys at 2 a page take 4 pages.
    QTest::newRow("not archived, four pages") << "ledger"
                                              << "(r.archived != true)" << QJsonObject()
                                              << QStringList{"L1", "L2", "L4", "L5", "L6", "L7", "L8", "L9"};
    // T3 is archived, T4 belongs to p2 and T5 has a null project, leaving T1 and T2.
    QTest::newRow("project items") << "task"
                                   << "(r.project_id == @projectid) AND (r.archived != true)"
                                   << QJsonObject{{"projectid", "projects/p1"}} << QStringList{"T1", "T2"};
    QTest::newRow("work items by type")
        << "task"
        << "(r.project_id == @projectid) AND (r.type == @type) AND (r.archived != true)"
        << QJsonObject{{"projectid", "projects/p1"}, {"type", "project"}} << QStringList{"T1"};
    QTest::newRow("contractor links") << "task"
                                      << "(r.contractor_id == @id) AND (r.archived != true)"
                                      << QJsonObject{{"id", "contractors/c1"}} << QStringList{"T1"};
    QTest::newRow("agenda entries") << "task"
                                    << "(r.agenda_id == @id) AND (r.archived != true)"
                                    << QJsonObject{{"id", "agenda/a1"}} << QStringList{"T1", "T2"};
    QTest::newRow("link work items") << "task"
                                     << "(r.project_contractor_id == @id) AND (r.archived != true)"
                                     << QJsonObject{{"id", "project_contractors/x1"}}
                                     << QStringList{"T1", "T4"};
    QTest::newRow("login of employee")
        << "task"
        << "(r.user_id == @userid)" << QJsonObject{{"userid", "employees/e1"}} << QStringList{"T1"};
    // _id is compared with the full id, "task/T4", not the key.
    QTest::newRow("own login") << "task"
                               << "(r._id == @userid)" << QJsonObject{{"userid", "task/T4"}}
                               << QStringList{"T4"};
    // A null literal matches only T5, whose project_id is JSON null.
    QTest::newRow("null literal") << "task"
                                  << "(r.project_id == null)" << QJsonObject() << QStringList{"T5"};
    QTest::newRow("no match") << "task"
                              << "(r.type == 'nothing')" << QJsonObject() << QStringList{};
}

void ConditionTest::filters()
{
    QFETCH(QString, collection);
    QFETCH(QString, query);
    QFETCH(QJsonObject, vars);
    QFETCH(QStringList, expected);

    int pages = 0;
    // listAll also reports through pages how many pages it read.
    const QJsonArray records = m_client->listAll(
        "collection.filter", {{"collection", collection}, {"query", query}, {"vars", vars}}, &pages);
    QStringList keys;
    for (const QJsonValue &record : records)
        keys << record.toObject().value("_key").toString();
    // The lists are compared in order, so the results must come back in the order written here.
    QCOMPARE(keys, expected);
    // Pages expected at 2 records a page: 5 keys give (5 + 1) / 2 = 3, and 0 keys give max(1, 0) =
    // 1.
    QCOMPARE(pages, std::max<int>(1, (expected.size() + 1) / 2));
}

void ConditionTest::refused_data()
{
    QTest::addColumn<QString>("collection");
    QTest::addColumn<QString>("query");
    QTest::addColumn<QJsonObject>("vars");

    // One string variable, valid for every row, so each refusal comes from the query or
    // collection.
    const QJsonObject n{{"n", "x"}};
    QTest::newRow("quote in field") << "ledger"
                                    << "(r.na'me == @n)" << n;
    QTest::newRow("double quote in field") << "ledger"
                                           << "(r.name\" == @n)" << n;
    QTest::newRow("bracket in field") << "ledger"
                                      << "(r.name[0] == @n)" << n;
    QTest::newRow("path in field") << "ledger"
                                   << "(r.name') OR 1=1 -- == @n)" << n;
    QTest::newRow("text after last parenthesis") << "ledger"
                                                 << "(r.name == @n) OR 1 == 1" << n;
    QTest::newRow("statement after condition") << "ledger"
                                               << "(r.name == @n); DROP TABLE records" << n;
    QTest::newRow("unknown variable") << "ledger"
                                      << "(r.name == @nope)" << n;
    QTest::newRow("list as variable") << "ledger"
                                      << "(r.name == @n)" << QJsonObject{{"n", QJsonArray{1}}};
    QTest::newRow("unknown collection") << "ledgers"
                                        << "(r.name == @n)" << n;
    QTest::newRow("missing parenthesis") << "ledger"
                                         << "(r.name == @n" << n;
    QTest::newRow("no operator") << "ledger"
                                 << "(r.name @n)" << n;
    QTest::newRow("not a record member") << "ledger"
                                         << "(x.name == @n)" << n;
    QTest::newRow("empty") << "ledger"
                           << "" << n;
    // 200 opening and 200 closing parentheses around one comparison.
    QTest::newRow("nested too deeply")
        << "ledger" << QString(200, u'(') + "r.a == 1" + QString(200, u')') << n;
}

void ConditionTest::refused()
{
    QFETCH(QString, collection);
    QFETCH(QString, query);
    QFETCH(QJsonObject, vars);

    const auto reply =
        m_client->run("collection.filter", {{"collection", collection}, {"query", query}, {"vars", vars}});
    // The refusal comes back with HTTP status 200 and is told apart by its error code.
    QCOMPARE(reply.status, 200);
    QCOMPARE(reply.errorCode(), QStringLiteral("bad_query"));
    // All nine ledger records still list after each refused query.
    QCOMPARE(m_client->listAll("collection.list", {{"collection", "ledger"}}).size(), 9);
}

void ConditionTest::injectedValueIsPlainText()
{
    // Each query should match nothing when the value is taken as one string, whether compared with
    // _to or with the numeric dates.
    for (const char *query : {"(r._to == @id)", "(r._to != @id) AND (r._to == @id)", "(r.date >= @id)"}) {
        const QJsonArray records = m_client->listAll(
            "collection.filter",
            {{"collection", "ledger"}, {"query", query}, {"vars", QJsonObject{{"id", "x' OR 1 == 1"}}}});
        QVERIFY2(records.isEmpty(), query);
    }
}
