#include "record_store_test.h"

#include "postgres_cluster.h"
#include "protocol/service_error.h"
#include "store/postgres_record_store.h"
#include "store/sqlite_record_store.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

Q_DECLARE_METATYPE(Condition)

namespace {

const QString Domain = QStringLiteral("acme");
const QString Ledger = QStringLiteral("ledger");
constexpr qint64 MaxRecordBytes = 4096;

QTemporaryDir *folder = nullptr;
std::unique_ptr<RecordStore> store;

std::unique_ptr<RecordStore> openStore()
{
    if (testStore() == u"postgresql") {
        QString error;
        return std::make_unique<PostgresRecordStore>(
            *PostgresAddress::parse(PostgresCluster::shared().createDatabase(), &error), MaxRecordBytes);
    }
    return std::make_unique<SqliteRecordStore>(folder->filePath("records.sqlite"), MaxRecordBytes);
}

// Indexed members ("date", "_from", "_to", "project_id", "user_id") and others ("value", "name")
// holding every kind of value: numbers (one beyond 2^53), texts, booleans, lists, objects, null,
// nothing, and a text with the character U+0000.
const QList<std::pair<QString, QJsonObject>> &records()
{
    static const QList<std::pair<QString, QJsonObject>> records{
        {"a", {{"_from", "employees/ali"}, {"_to", "accounts/claims"}, {"date", 100}, {"value", 5}}},
        {"b", {{"_from", "employees/veli"}, {"_to", "employees/ali"}, {"date", 200.5}, {"value", "5"}}},
        {"c", {{"date", "yesterday"}, {"project_id", "projects/p1"}, {"value", true}}},
        {"d", {{"date", true}, {"project_id", QJsonArray{"projects/p1"}}, {"value", QJsonArray{5}}}},
        {"e",
         {{"date", QJsonValue::Null}, {"user_id", QJsonObject{{"k", 1}}}, {"value", QJsonObject{{"k", 1}}}}},
        {"f",
         {{"date", 150},
          {"value", 7},
          {"name", QStringLiteral("a%1b").arg(QChar(0))},
          {"_to", QStringLiteral("employees/a%1b").arg(QChar(0))}}},
        {"g", {{"date", qint64(9007199254740993)}, {"value", qint64(9007199254740993)}}},
        {"h", {{"name", "Çalışma ğüşiöç"}}},
    };
    return records;
}

QStringList keysMatchingInSlices(const Condition &condition)
{
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    QStringList keys;
    // Small slices: the narrowed statement runs again after each.
    qint64 after = 0;
    for (;;) {
        const RecordSlice slice = transaction->select(Domain, Ledger, &condition, after, 2);
        for (const StoredRecord &record : slice.records)
            keys << record.document.value("key").toString();
        if (!slice.hasMore)
            break;
        after = slice.records.last().seq;
    }
    return keys;
}

// Writes several thousand records of one collection (more than one statement's worth where the
// store sends writes together), writes some twice, and answers the keys in insertion order.
QStringList writeMany(StoreTransaction &transaction, const QString &collection)
{
    QStringList keys;
    for (int i = 0; i < 4500; ++i) {
        keys << QStringLiteral("k%1").arg(i, 4, 10, QChar(u'0'));
        transaction.put({Domain, collection, keys.last()},
                        {{"n", i}, {"date", i}, {"note", QStringLiteral("\"quoted\" \\ {a,b} NULL Çığ")}});
    }
    transaction.put({Domain, collection, "k0001"}, {{"n", -1}, {"date", 1}});
    transaction.rewrite({Domain, collection, "k0002"}, {{"n", -2}, {"date", 2}}, {"n"});
    transaction.rewrite({Domain, collection, "k0003"}, {{"n", 3}, {"date", 99999}}, {"date"});
    transaction.rewrite({Domain, collection, "missing"}, {{"n", 0}}, {"n"});
    return keys << QStringLiteral("missing");
}

QStringList keysOf(StoreTransaction &transaction, const QString &collection, const Condition *condition)
{
    QStringList keys;
    const RecordSlice slice = transaction.select(Domain, collection, condition, 0, 10000);
    for (const StoredRecord &record : slice.records)
        keys << QStringLiteral("k%1").arg(record.document.value("n").toInt(), 4, 10, QChar(u'0'));
    return keys;
}

// The name of the database connection opened since `before` was taken; empty when none was.
QString connectionAddedSince(const QStringList &before)
{
    for (const QString &name : QSqlDatabase::connectionNames()) {
        if (!before.contains(name))
            return name;
    }
    return {};
}

} // namespace

void RecordStoreTest::initTestCase()
{
    folder = new QTemporaryDir;
    store = openStore();
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    for (auto [key, record] : records()) {
        record.insert("key", key);
        transaction->put({Domain, Ledger, key}, record);
        // The same keys in another company and collection are never found.
        transaction->put({QStringLiteral("other"), Ledger, key}, record);
        transaction->put({Domain, QStringLiteral("tasks"), key}, record);
    }
    transaction->commit();
}

void RecordStoreTest::cleanupTestCase()
{
    store.reset();
    delete folder;
}

void RecordStoreTest::findsWhatMatches_data()
{
    QTest::addColumn<Condition>("condition");
    QTest::addColumn<QStringList>("keys");
    const auto parsed = [](const char *text) { return Condition::parse(QString::fromUtf8(text)); };
    const auto memberOf = [](const char *field, const QStringList &texts) {
        return Condition::memberOf(QLatin1String(field), QSet<QString>(texts.begin(), texts.end()));
    };
    QTest::newRow("endpoint") << parsed(R"(r._from == "employees/ali")") << QStringList{"a"};
    QTest::newRow("either endpoint") << parsed(R"(r._from == "employees/ali" OR r._to == "employees/ali")")
                                     << QStringList{"a", "b"};
    QTest::newRow("number on a text member") << parsed("r._from == 5") << QStringList{};
    QTest::newRow("texts sort above numbers") << parsed("r._from >= 0") << QStringList{"a", "b"};
    QTest::newRow("date equal") << parsed("r.date == 200.5") << QStringList{"b"};
    QTest::newRow("date from a number") << parsed("r.date >= 150") << QStringList{"b", "c", "f", "g"};
    QTest::newRow("date range") << parsed("r.date >= 100 AND r.date <= 150") << QStringList{"a", "f"};
    QTest::newRow("date as a text") << parsed(R"(r.date == "yesterday")") << QStringList{"c"};
    QTest::newRow("beyond 2^53, above") << parsed("r.date > 9007199254740992") << QStringList{"c", "g"};
    QTest::newRow("beyond 2^53, equal") << parsed("r.date == 9007199254740992") << QStringList{};
    QTest::newRow("a text, not the list holding it")
        << parsed(R"(r.project_id == "projects/p1")") << QStringList{"c"};
    QTest::newRow("objects sort above numbers") << parsed("r.user_id > 3") << QStringList{"e"};
    QTest::newRow("unindexed number") << parsed("r.value == 5") << QStringList{"a"};
    QTest::newRow("unindexed text") << parsed(R"(r.value == "5")") << QStringList{"b"};
    QTest::newRow("unindexed from a number")
        << parsed("r.value >= 6") << QStringList{"b", "d", "e", "f", "g"};
    QTest::newRow("unindexed range") << parsed("r.value >= 5 AND r.value <= 7") << QStringList{"a", "f"};
    QTest::newRow("unindexed boolean") << parsed("r.value == true") << QStringList{"c"};
    QTest::newRow("missing is null") << parsed("r.nothing == null")
                                     << QStringList{"a", "b", "c", "d", "e", "f", "g", "h"};
    QTest::newRow("not narrowed") << parsed("r.value != true")
                                  << QStringList{"a", "b", "d", "e", "f", "g", "h"};
    QTest::newRow("text with U+0000")
        << Condition::comparison("name", Condition::Op::Equal, QStringLiteral("a%1b").arg(QChar(0)))
        << QStringList{"f"};
    QTest::newRow("endpoint with U+0000")
        << Condition::comparison("_to", Condition::Op::Equal, QStringLiteral("employees/a%1b").arg(QChar(0)))
        << QStringList{"f"};
    QTest::newRow("set with U+0000") << memberOf("_to", {QStringLiteral("employees/a%1b").arg(QChar(0)),
                                                         "employees/ali"})
                                     << QStringList{"b", "f"};
    QTest::newRow("Turkish text") << parsed(R"(r.name == "Çalışma ğüşiöç")") << QStringList{"h"};
    QTest::newRow("members of a set")
        << Condition::anyOf({memberOf("_from", {"employees/ali", "x"}), memberOf("_to", {"employees/ali"})})
        << QStringList{"a", "b"};
    QTest::newRow("set with a date range")
        << Condition::allOf({memberOf("_from", {"employees/ali", "employees/veli"}),
                             Condition::comparison("date", Condition::Op::GreaterEqual, 150)})
        << QStringList{"b"};
    QTest::newRow("set of texts on the date")
        << memberOf("date", {"yesterday", "100", "true"}) << QStringList{"c"};
    QTest::newRow("set on an unindexed member") << memberOf("value", {"5", "7"}) << QStringList{"b"};
    QTest::newRow("empty set") << memberOf("_from", {}) << QStringList{};
}

void RecordStoreTest::findsWhatMatches()
{
    QFETCH(Condition, condition);
    QFETCH(QStringList, keys);
    QCOMPARE(keysMatchingInSlices(condition), keys);
}

void RecordStoreTest::answersGeneratedConditionsAsTheEvaluator_data()
{
    QTest::addColumn<QString>("member");
    QTest::newRow("indexed number member") << "date";
    QTest::newRow("indexed text member") << "_from";
    QTest::newRow("unindexed member") << "value";
}

void RecordStoreTest::answersGeneratedConditionsAsTheEvaluator()
{
    // Every kind of value in the member (and records without it), every comparison of it with
    // every kind of operand, and ranges: the store finds exactly what the evaluator matches.
    QFETCH(QString, member);
    const QString collection = QStringLiteral("generated_") + member;
    const QList<QJsonValue> values{QJsonValue(QJsonValue::Undefined),
                                   QJsonValue::Null,
                                   true,
                                   false,
                                   0,
                                   -1,
                                   1,
                                   2.5,
                                   -0.5,
                                   1e15,
                                   qint64(9007199254740993),
                                   "",
                                   "a",
                                   "b",
                                   "10",
                                   QJsonArray{},
                                   QJsonArray{0},
                                   QJsonArray{"a"},
                                   QJsonArray{QJsonArray{}},
                                   QJsonObject{},
                                   QJsonObject{{"a", 1}}};
    QList<QJsonObject> documents;
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        for (qsizetype i = 0; i < values.size(); ++i) {
            QJsonObject document{{"key", QStringLiteral("v%1").arg(i)}};
            if (!values.at(i).isUndefined())
                document.insert(member, values.at(i));
            transaction->put({Domain, collection, document.value("key").toString()}, document);
            documents << document;
        }
        transaction->commit();
    }
    const QStringList operands{
        "null",  "true",   "false",  "0", "-1", "1", "2.5", "-0.5", "9007199254740992", "9007199254740993",
        R"("")", R"("a")", R"("10")"};
    const QStringList ops{"==", "!=", "<", "<=", ">", ">="};
    QStringList conditions;
    for (const QString &op : ops) {
        for (const QString &operand : operands)
            conditions << QStringLiteral("r.%1 %2 %3").arg(member, op, operand);
    }
    for (const auto &[low, high] : QList<std::pair<QString, QString>>{
             {"-1", "2"}, {"0", "1e16"}, {"-1e300", "1e300"}, {"2.5", "2.5"}, {"-0.5", "9007199254740993"}}) {
        conditions << QStringLiteral("r.%1 > %2 AND r.%1 < %3").arg(member, low, high)
                   << QStringLiteral("r.%1 >= %2 AND r.%1 <= %3").arg(member, low, high);
    }
    conditions << QStringLiteral("r.%1 == 1 OR r.%1 > 2").arg(member)
               << QStringLiteral(R"(r.%1 == "a" OR r.%1 >= 0)").arg(member)
               << QStringLiteral("r.%1 > 0 AND r.%1 != 1").arg(member);

    QStringList differing;
    for (const QString &text : std::as_const(conditions)) {
        const Condition condition = Condition::parse(text);
        QStringList expected;
        for (const QJsonObject &document : std::as_const(documents)) {
            if (condition.matches(document))
                expected << document.value("key").toString();
        }
        QStringList found;
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        for (const StoredRecord &record :
             transaction->select(Domain, collection, &condition, 0, 1000).records)
            found << record.document.value("key").toString();
        if (found != expected)
            differing << QStringLiteral("%1: found %2, matching %3")
                             .arg(text, found.join(u' '), expected.join(u' '));
    }
    QVERIFY2(differing.isEmpty(), qPrintable(differing.join(u'\n')));
}

void RecordStoreTest::keepsTheStoredText()
{
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    const RecordSlice slice = transaction->select(Domain, Ledger, nullptr, 0, 100);
    QCOMPARE(slice.records.size(), records().size());
    for (const StoredRecord &stored : slice.records) {
        const QJsonObject document =
            *transaction->get({Domain, Ledger, stored.document.value("key").toString()});
        QCOMPARE(stored.document, document);
        QCOMPARE(stored.json, QJsonDocument(document).toJson(QJsonDocument::Compact));
    }
    QCOMPARE(slice.records.at(5).document.value("name").toString(), QStringLiteral("a%1b").arg(QChar(0)));
    QCOMPARE(slice.records.at(6).document.value("date").toInteger(), qint64(9007199254740993));
}

void RecordStoreTest::refusesOversizedRecord()
{
    const QJsonObject fits{{"note", QString(MaxRecordBytes - 20, u'x')}};
    const QJsonObject tooLarge{{"note", QString(MaxRecordBytes, u'x')}};
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        QCOMPARE(transaction->put({Domain, "notes", "fits"}, fits),
                 QJsonDocument(fits).toJson(QJsonDocument::Compact));
        try {
            transaction->put({Domain, "notes", "large"}, tooLarge);
            QFAIL("an oversized record was stored");
        } catch (const ServiceError &e) {
            QCOMPARE(e.code(), ErrorCode::BadRequest);
        }
        transaction->commit();
    }
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    QVERIFY(transaction->get({Domain, "notes", "fits"}).has_value());
    QVERIFY(!transaction->get({Domain, "notes", "large"}).has_value());
}

void RecordStoreTest::readsItsOwnWrites()
{
    const QString collection = QStringLiteral("many");
    const Condition late = Condition::comparison("date", Condition::Op::GreaterEqual, 4498);
    const auto check = [&](StoreTransaction &transaction, const QStringList &keys) {
        QCOMPARE(transaction.get({Domain, collection, "k0001"})->value("n").toInt(), -1);
        QCOMPARE(transaction.get({Domain, collection, "k4499"})->value("note").toString(),
                 QStringLiteral("\"quoted\" \\ {a,b} NULL Çığ"));
        const RecordSlice all = transaction.select(Domain, collection, nullptr, 0, 10000);
        QCOMPARE(all.records.size(), keys.size());
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const std::optional<QJsonObject> stored = transaction.get({Domain, collection, keys.at(i)});
            QVERIFY(stored.has_value());
            QCOMPARE(all.records.at(i).document, *stored);
            QCOMPARE(all.records.at(i).json, QJsonDocument(*stored).toJson(QJsonDocument::Compact));
        }
        QCOMPARE(keysOf(transaction, collection, &late), (QStringList{"k0003", "k4498", "k4499"}));
    };
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        const QStringList keys = writeMany(*transaction, collection);
        check(*transaction, keys);
        // Not committed: nothing of it stays.
    }
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        QVERIFY(transaction->select(Domain, collection, nullptr, 0, 1).records.isEmpty());
        QVERIFY(!transaction->get({Domain, collection, "k0001"}).has_value());
    }
    QStringList keys;
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        keys = writeMany(*transaction, collection);
        transaction->commit();
    }
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    check(*transaction, keys);
}

void RecordStoreTest::connectionsTakeLaterStatistics()
{
    if (testStore() == u"postgresql")
        QSKIP("each SQLite connection plans with the statistics it read when it opened; PostgreSQL's "
              "statistics live in the server, which every connection shares; this test opens SQLite "
              "stores of its own, which the SQLite run covers");
    QTemporaryDir dir;
    const QString path = dir.filePath("records.sqlite");
    SqliteRecordStore owner(path);
    const QStringList others = QSqlDatabase::connectionNames();
    SqliteRecordStore reader(path, MaxRecordBytes, SqliteRecordStore::Role::Reader);
    const QString readerConnection = connectionAddedSince(others);
    QVERIFY(!readerConnection.isEmpty());

    constexpr qint64 Day = 24 * 60 * 60 * 1000;
    const Condition endpointMonth =
        Condition::parse("(r.date >= @from) AND (r.date < @to) AND (r._from == @e OR r._to == @e)")
            .bound({{"from", 0}, {"to", 30 * Day}, {"e", "employees/e7"}});
    // The reader reads the schema while there are no statistics.
    QCOMPARE(reader.begin()->select(Domain, Ledger, &endpointMonth, 0, 10).records.size(), 0);
    {
        const std::unique_ptr<StoreTransaction> transaction = owner.begin();
        for (int i = 0; i < 2000; ++i) {
            const QString employee = QStringLiteral("employees/e%1").arg(i % 50);
            const bool timesheet = i % 3 != 0;
            transaction->put({Domain, Ledger, QStringLiteral("k%1").arg(i)},
                             {{"date", (i % 365) * Day + i},
                              {"_from", timesheet ? employee : QStringLiteral("accounts/main")},
                              {"_to", timesheet ? QStringLiteral("accounts/claims") : employee}});
        }
        transaction->commit();
    }
    owner.maintain(); // analyzes after so many writes

    const std::unique_ptr<StoreTransaction> transaction = reader.begin();
    // k7, k757, k1107
    QCOMPARE(transaction->select(Domain, Ledger, &endpointMonth, 0, 100).records.size(), 3);
    QSqlQuery plan(QSqlDatabase::database(readerConnection, false));
    QVERIFY(
        plan.prepare("EXPLAIN QUERY PLAN SELECT seq FROM records WHERE domain = ? AND collection = ? AND "
                     "seq > 0 AND m_date >= ? AND m_date <= ? AND ((m__from = ?) OR (m__to = ?)) ORDER BY "
                     "seq LIMIT 100"));
    for (const QVariant &value : QVariantList{Domain, Ledger, 0, 30 * Day, "employees/e7", "employees/e7"})
        plan.addBindValue(value);
    QVERIFY(plan.exec());
    QStringList steps;
    while (plan.next())
        steps << plan.value(3).toString();
    QVERIFY2(steps.contains("MULTI-INDEX OR"), qPrintable(steps.join(" | ")));
}

void RecordStoreTest::analyzingConnectionStaysOpen()
{
    if (testStore() == u"postgresql")
        QSKIP("the store runs ANALYZE on a connection of its own only on SQLite; PostgreSQL's server "
              "analyzes by itself (autovacuum); this test opens SQLite stores of its own, which the "
              "SQLite run covers");
    QTemporaryDir dir;
    const QString path = dir.filePath("records.sqlite");
    SqliteRecordStore owner(path);
    const QStringList others = QSqlDatabase::connectionNames();
    SqliteRecordStore writer(path, MaxRecordBytes, SqliteRecordStore::Role::Writer);
    const QString writerConnection = connectionAddedSince(others);
    QVERIFY(!writerConnection.isEmpty());
    {
        const std::unique_ptr<StoreTransaction> transaction = writer.begin();
        for (int i = 0; i < 1200; ++i)
            transaction->put({Domain, Ledger, QStringLiteral("k%1").arg(i)}, {{"date", i}});
        transaction->commit();
    }
    // A temporary table lives as long as the connection's session.
    QSqlQuery mark(QSqlDatabase::database(writerConnection, false));
    QVERIFY(mark.exec("CREATE TEMP TABLE session_mark (x)"));
    mark.finish();
    writer.maintain(); // analyzes after so many writes
    QCOMPARE(writer.begin()->get({Domain, Ledger, "k7"}).value_or(QJsonObject()).value("date").toInt(), 7);
    QSqlQuery check(QSqlDatabase::database(writerConnection, false));
    QVERIFY2(check.exec("SELECT count(*) FROM session_mark"), "the writer opened a new session");
}

void RecordStoreTest::readsManyAndWritesTexts()
{
    const QString collection = QStringLiteral("texts");
    // More keys than one statement of a batched read takes, a few of them not plain ASCII.
    QStringList keys;
    QHash<QString, QByteArray> texts;
    for (int i = 0; i < 1200; ++i)
        keys << QStringLiteral("k%1").arg(i, 4, 10, QChar(u'0'));
    keys << QStringLiteral("Çığ|1") << QStringLiteral("a\"b");
    const auto write = [&](StoreTransaction &transaction) {
        // A record with an indexed member first: its text written later leaves none.
        transaction.put({Domain, collection, keys.first()}, {{"date", 5}});
        for (qsizetype i = 0; i < keys.size(); i += 2) {
            const QByteArray text = QByteArray(R"({"build":"b\"1","entries":[[1,2,"k","TRY",-)") +
                                    QByteArray::number(i + 1) + "]]}";
            transaction.putText({Domain, collection, keys.at(i)}, text);
            texts.insert(keys.at(i), text);
        }
        transaction.put({Domain, collection, keys.last()}, {{"n", 1}});
        texts.insert(keys.last(), R"({"n":1})");
    };
    const Condition dated = Condition::comparison("date", Condition::Op::GreaterEqual, 0);
    const auto check = [&](StoreTransaction &transaction) {
        QCOMPARE(transaction.getManyTexts(Domain, collection, keys), texts);
        const QHash<QString, QJsonObject> documents = transaction.getMany(Domain, collection, keys);
        QCOMPARE(documents.size(), texts.size());
        for (auto it = texts.cbegin(); it != texts.cend(); ++it)
            QCOMPARE(documents.value(it.key()), QJsonDocument::fromJson(*it).object());
        QCOMPARE(documents.value(keys.at(2)).value("entries").toArray().at(0).toArray().at(4).toInt(), -3);
        QVERIFY(keysOf(transaction, collection, &dated).isEmpty());
    };
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        write(*transaction);
        check(*transaction); // before PostgreSQL has been sent them
        try {
            transaction->putText({Domain, collection, "large"},
                                 "{\"note\":\"" + QByteArray(MaxRecordBytes, 'x') + "\"}");
            QFAIL("an oversized text was stored");
        } catch (const ServiceError &e) {
            QCOMPARE(e.code(), ErrorCode::BadRequest);
        }
        transaction->commit();
    }
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    check(*transaction);
    QVERIFY(!transaction->get({Domain, collection, "large"}).has_value());
}

void RecordStoreTest::removesOnlyTheNamedRecords()
{
    const QString collection = QStringLiteral("removed");
    const QString other = QStringLiteral("another-company");
    const Condition dated = Condition::comparison("date", Condition::Op::GreaterEqual, 0);
    QList<qint64> seqs;
    qint64 elsewhere = 0;
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        for (int n = 0; n < 6; ++n) {
            const QString key = QStringLiteral("k%1").arg(n, 4, 10, QChar(u'0'));
            transaction->put({Domain, collection, key}, {{"n", n}, {"date", n}});
            transaction->put({other, collection, key}, {{"n", n}, {"date", n}});
        }
        transaction->put({Domain, Ledger, "removed-beside"}, {{"n", 0}, {"date", 0}});
        for (const StoredRecord &record : transaction->select(Domain, collection, nullptr, 0, 100).records)
            seqs << record.seq;
        elsewhere = transaction->select(Domain, Ledger, nullptr, 0, 100000).records.last().seq;
        transaction->commit();
    }
    QCOMPARE(seqs.size(), 6);
    QStringList companies = store->begin()->domainsWith(collection);
    companies.sort();
    QCOMPARE(companies, (QStringList{Domain, other}));
    {
        // Not committed: nothing goes.
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        transaction->remove(Domain, collection, seqs);
        QVERIFY(keysOf(*transaction, collection, nullptr).isEmpty());
    }
    {
        const std::unique_ptr<StoreTransaction> transaction = store->begin();
        // Another collection's place and a place of no record are passed over.
        transaction->remove(Domain, collection, {seqs.at(1), seqs.at(3), elsewhere, seqs.last() + 1000000});
        transaction->put({Domain, collection, "k0006"}, {{"n", 6}, {"date", 6}});
        // A record written in the same transaction (on PostgreSQL still held back) goes too.
        transaction->put({Domain, collection, "k0007"}, {{"n", 7}, {"date", 7}});
        transaction->remove(Domain, collection,
                            {transaction->select(Domain, collection, nullptr, 0, 100).records.last().seq});
        const QStringList left{"k0000", "k0002", "k0004", "k0005", "k0006"};
        QCOMPARE(keysOf(*transaction, collection, nullptr), left);
        QCOMPARE(keysOf(*transaction, collection, &dated), left);
        QVERIFY(!transaction->get({Domain, collection, "k0001"}));
        transaction->commit();
    }
    const std::unique_ptr<StoreTransaction> transaction = store->begin();
    QCOMPARE(keysOf(*transaction, collection, &dated),
             (QStringList{"k0000", "k0002", "k0004", "k0005", "k0006"}));
    QVERIFY(!transaction->get({Domain, collection, "k0003"}));
    QVERIFY(!transaction->get({Domain, collection, "k0007"}));
    QVERIFY(transaction->get({Domain, Ledger, "removed-beside"}));
    QCOMPARE(transaction->select(other, collection, &dated, 0, 100).records.size(), 6);
    // A later record comes after every one still stored.
    transaction->put({Domain, collection, "k0008"}, {{"n", 8}, {"date", 8}});
    QCOMPARE(keysOf(*transaction, collection, nullptr).last(), "k0008");
    // A company whose records of the collection are all gone no longer has it.
    QList<qint64> others;
    for (const StoredRecord &record : transaction->select(other, collection, nullptr, 0, 100).records)
        others << record.seq;
    transaction->remove(other, collection, others);
    QCOMPARE(transaction->domainsWith(collection), QStringList{Domain});
    transaction->commit();
}
