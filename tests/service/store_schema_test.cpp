/*
 * Checks that SqliteRecordStore can open a data folder written with the first schema and still
 * find the right records. In that schema, members were indexed as json_extract expressions and
 * meta held schema_version '1'. initTestCase writes the folder once with raw SQL at m_path, and
 * every test then opens its own store on that path, so writes made by one test stay in the folder
 * for the tests after it. Store answers are reduced to the sorted "key" members of the records.
 * Membership conditions are also checked against Condition::matches on the in-memory records, and
 * rewrites are checked through later queries.
 */
#include "store_schema_test.h"

#include "store/sqlite_record_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTest>

// Lets addColumn and QFETCH carry a Condition in the rows of a data table.
Q_DECLARE_METATYPE(Condition)

namespace {

// Every record here, whether inserted by raw SQL or through the store, lives under this one domain
// and collection.
const QString Domain = QStringLiteral("acme");
const QString Ledger = QStringLiteral("ledger");

// Ledger records whose indexed members hold every kind of value: numbers, texts, a boolean, a
// list, an object, null and nothing.
const QList<std::pair<QString, QJsonObject>> &records()
{
    // Built once on first call. The records have no "key" member here; the writers add it. Between
    // them the date values are 100, 200.5, "yesterday", true and null, so the rows can check how
    // values of different kinds compare.
    static const QList<std::pair<QString, QJsonObject>> records{
        {"a", {{"_from", "employees/ali"}, {"_to", "accounts/claims"}, {"date", 100}, {"value", 5}}},
        {"b", {{"_from", "employees/veli"}, {"_to", "employees/ali"}, {"date", 200.5}}},
        {"c", {{"date", "yesterday"}, {"project_id", "projects/p1"}}},
        {"d", {{"date", true}, {"project_id", QJsonArray{"projects/p1"}}}},
        {"e", {{"date", QJsonValue::Null}, {"user_id", QJsonObject{{"k", 1}}}}},
    };
    return records;
}

// Reads at most 100 records in one transaction that is never committed. It sorts the keys so the
// comparison does not depend on the order the store returns them in.
QStringList keysMatching(SqliteRecordStore &store, const Condition &condition)
{
    const std::unique_ptr<StoreTransaction> transaction = store.begin();
    QStringList keys;
    for (const StoredRecord &record : transaction->select(Domain, Ledger, &condition, 0, 100).records)
        keys << record.document.value("key").toString();
    keys.sort();
    return keys;
}

// Parses the query text, then selects exactly as the Condition form does.
QStringList keysMatching(SqliteRecordStore &store, const QString &condition)
{
    return keysMatching(store, Condition::parse(condition));
}

// Commits in a transaction of its own, so the next keysMatching, which opens a new transaction,
// sees the write.
void put(SqliteRecordStore &store, const QString &key, const QJsonObject &record)
{
    const std::unique_ptr<StoreTransaction> transaction = store.begin();
    transaction->put({Domain, Ledger, key}, record);
    transaction->commit();
}

} // namespace

// A data folder as the first schema wrote it: members indexed as expressions on the document.
// The records carry their keys, so that the answers can be compared.
void StoreSchemaTest::initTestCase()
{
    QVERIFY(m_dir.isValid());
    m_path = m_dir.filePath("records.sqlite");
    const QString connection = QStringLiteral("first-schema");
    {
        // Uses a named connection so the default one is left alone. The enclosing block destroys
        // db and q before removeDatabase below, which Qt requires so that no object still uses the
        // connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(m_path);
        QVERIFY(db.open());
        QSqlQuery q(db);
        const QStringList statements{
            "PRAGMA journal_mode = WAL",
            "CREATE TABLE meta(name TEXT PRIMARY KEY, value TEXT NOT NULL)",
            "INSERT INTO meta VALUES('schema_version', '1')",
            "CREATE TABLE records(seq INTEGER PRIMARY KEY, domain TEXT NOT NULL, collection TEXT NOT NULL, "
            "key TEXT NOT NULL, doc TEXT NOT NULL, UNIQUE(domain, collection, key))",
            "CREATE INDEX records_bydate ON records(domain, collection, json_extract(doc, '$.date'))",
            "CREATE INDEX records_by_fromdate ON records(domain, collection, json_extract(doc, '$._from'), "
            "json_extract(doc, '$.date'))",
            "CREATE INDEX records_by_todate ON records(domain, collection, json_extract(doc, '$._to'), "
            "json_extract(doc, '$.date'))",
            "CREATE INDEX records_byproject_id ON records(domain, collection, json_extract(doc, "
            "'$.project_id'))",
            "CREATE INDEX records_byuser_id ON records(domain, collection, json_extract(doc, '$.user_id'))",
        };
        for (const QString &statement : statements)
            QVERIFY2(q.exec(statement), qPrintable(statement));
        QVERIFY(q.prepare("INSERT INTO records(domain, collection, key, doc) VALUES(?, ?, ?, ?)"));
        // Takes each pair by value, so inserting "key" changes a copy and not the static list.
        for (auto [key, record] : records()) {
            record.insert("key", key);
            q.addBindValue(Domain);
            q.addBindValue(Ledger);
            q.addBindValue(key);
            q.addBindValue(QString::fromUtf8(QJsonDocument(record).toJson(QJsonDocument::Compact)));
            QVERIFY(q.exec());
        }
    }
    QSqlDatabase::removeDatabase(connection);
}

void StoreSchemaTest::findsRecordsOfOlderFolder_data()
{
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QStringList>("keys");
    QTest::newRow("endpoint") << R"(r._from == "employees/ali")" << QStringList{"a"};
    QTest::newRow("either endpoint") << R"(r._from == "employees/ali" OR r._to == "employees/ali")"
                                     << QStringList{"a", "b"};
    QTest::newRow("number equal") << "r.date == 200.5" << QStringList{"b"};
    // Only b (200.5) and c ("yesterday") pass, so text sorts above numbers. d's boolean true does
    // not pass, and neither does a's 100.
    QTest::newRow("from a number: texts sort above") << "r.date >= 150" << QStringList{"b", "c"};
    QTest::newRow("number range") << "r.date >= 100 AND r.date <= 150" << QStringList{"a"};
    // d holds projects/p1 inside a list, which must not count as equal to the text.
    QTest::newRow("text, not the list holding it") << R"(r.project_id == "projects/p1")" << QStringList{"c"};
    QTest::newRow("objects sort above numbers") << "r.user_id > 3" << QStringList{"e"};
    // No record has "archived", so != true keeps all five.
    QTest::newRow("not narrowed") << "r.archived != true" << QStringList{"a", "b", "c", "d", "e"};
}

void StoreSchemaTest::findsRecordsOfOlderFolder()
{
    QFETCH(QString, condition);
    QFETCH(QStringList, keys);
    // Opened twice: the first opening brings the folder up to date, the second finds it so.
    for (int opening = 0; opening < 2; ++opening) {
        SqliteRecordStore store(m_path);
        QCOMPARE(keysMatching(store, condition), keys);
    }
}

void StoreSchemaTest::membershipTests_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QStringList>("keys");
    const auto memberOf = [](const char *field, const QStringList &texts) {
        return Condition::memberOf(QLatin1String(field), QSet<QString>(texts.begin(), texts.end()));
    };
    QStringList many;
    // Of the 20000 plus one values, only employees/veli is stored, so the answer is b alone.
    for (int i = 0; i < 20000; ++i)
        many << QStringLiteral("employees/e%1").arg(i);
    QTest::newRow("either endpoint") << Condition::anyOf({memberOf("_from", {"employees/ali", "x"}),
                                                          memberOf("_to", {"employees/ali"})})
                                     << QStringList{"a", "b"};
    QTest::newRow("thousands of values")
        << memberOf("_from", many + QStringList{"employees/veli"}) << QStringList{"b"};
    QTest::newRow("with a date range")
        << Condition::allOf({memberOf("_from", {"employees/ali", "employees/veli"}),
                             Condition::comparison("date", Condition::Op::GreaterEqual, 150)})
        << QStringList{"b"};
    QTest::newRow("a text, not the list holding it")
        << memberOf("project_id", {"projects/p1"}) << QStringList{"c"};
    // a's number 100 and d's boolean true are not matched by the texts "100" and "true"; only c's
    // "yesterday" is.
    QTest::newRow("texts only") << memberOf("date", {"yesterday", "100", "true"}) << QStringList{"c"};
    // In the first schema "key" has no index. a and e are found, and z matches nothing.
    QTest::newRow("member not indexed") << memberOf("key", {"a", "e", "z"}) << QStringList{"a", "e"};
    // An empty set matches no record.
    QTest::newRow("no values") << memberOf("_from", {}) << QStringList{};
}

void StoreSchemaTest::membershipTests()
{
    QFETCH(Condition, condition);
    QFETCH(QStringList, keys);
    SqliteRecordStore store(m_path);
    QCOMPARE(keysMatching(store, condition), keys);
    // Uses records() as initTestCase wrote them and adds the key, so the store's answer must agree
    // with evaluating the condition on each document.
    for (const auto &[key, record] : records()) {
        QJsonObject withKey = record;
        withKey.insert("key", key);
        QCOMPARE(condition.matches(withKey), keys.contains(key));
    }
}

void StoreSchemaTest::rewritesKeepColumnsInStep()
{
    // put replaces the whole document. After the first put below, a has no "_to" and its date is
    // 300.
    SqliteRecordStore store(m_path);
    // A record moved to another date is found at the new date only.
    put(store, "a", {{"key", "a"}, {"_from", "employees/ali"}, {"date", 300}});
    QCOMPARE(keysMatching(store, "r.date >= 250 AND r.date <= 350"), QStringList{"a"});
    QCOMPARE(keysMatching(store, "r.date >= 0 AND r.date <= 150"), QStringList{});
    // A rewrite that leaves the indexed members as they were still replaces the document.
    put(store, "b",
        {{"key", "b"},
         {"_from", "employees/veli"},
         {"_to", "employees/ali"},
         {"date", 200.5},
         {"to_balance", 7}});
    QCOMPARE(keysMatching(store, "r.date == 200.5 AND r.to_balance == 7"), QStringList{"b"});
    // A new record is found by its members.
    put(store, "f", {{"key", "f"}, {"_to", "employees/ali"}, {"date", 50}});
    // Before this check, b keeps _to employees/ali and f has it with date 50, while a lost its _to
    // in the rewrite above, so only b and f are found.
    QCOMPARE(keysMatching(store, R"(r._to == "employees/ali" AND r.date >= 0)"), (QStringList{"b", "f"}));
}

void StoreSchemaTest::rewriteOfNamedMembers_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QJsonObject>("document");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<QString>("findsIt");
    QTest::addColumn<QString>("missesIt");
    QTest::newRow("members without a column")
        << "g" << QJsonObject{{"key", "g"}, {"_to", "employees/veli"}, {"date", 70}, {"to_balance", 9}}
        << QStringList{"to_balance", "_rev"} << R"(r._to == "employees/veli" AND r.to_balance == 9)"
        << "r.to_balance == 1";
    QTest::newRow("an indexed member")
        << "g" << QJsonObject{{"key", "g"}, {"_to", "employees/veli"}, {"date", 80}, {"to_balance", 1}}
        << QStringList{"date"} << "r.date >= 75 AND r.date <= 85"
        << "r.date >= 65 AND r.date <= 75";
    QTest::newRow("a record not stored yet")
        << "h" << QJsonObject{{"key", "h"}, {"_to", "employees/veli"}, {"date", 90}}
        << QStringList{"to_balance"} << R"(r._to == "employees/veli" AND r.date >= 90)"
        << "r.date == 0";
}

void StoreSchemaTest::rewriteOfNamedMembers()
{
    QFETCH(QString, key);
    QFETCH(QJsonObject, document);
    QFETCH(QStringList, changed);
    QFETCH(QString, findsIt);
    QFETCH(QString, missesIt);

    SqliteRecordStore store(m_path);
    // Each row starts from g with date 70 and to_balance 1, so the first two rows rewrite a known
    // record. The "h" row instead rewrites a key that is not stored yet.
    put(store, "g", {{"key", "g"}, {"_to", "employees/veli"}, {"date", 70}, {"to_balance", 1}});
    {
        const std::unique_ptr<StoreTransaction> transaction = store.begin();
        // Only the members named in changed are passed. The returned text and a get in the same
        // uncommitted transaction must both equal the new document.
        const QByteArray text = transaction->rewrite({Domain, Ledger, key}, document, changed);
        QCOMPARE(QJsonDocument::fromJson(text).object(), document);
        QCOMPARE(transaction->get({Domain, Ledger, key}), std::optional<QJsonObject>(document));
        transaction->commit();
    }
    // Queried through new transactions after the commit. For example, in the "an indexed member"
    // row, g's date moved from 70 to 80, so it is found within 75 to 85 and missed within 65 to
    // 75.
    QVERIFY(keysMatching(store, findsIt).contains(key));
    QVERIFY(!keysMatching(store, missesIt).contains(key));
}
