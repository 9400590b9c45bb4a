#include "postgres_database_test.h"

#include "config.h"
#include "postgres_cluster.h"
#include "protocol/service_error.h"
#include "store/postgres_database.h"
#include "store/postgres_record_store.h"
#include "test_client.h"
#include "test_service.h"

#include <QSqlQuery>
#include <QTest>

void PostgresDatabaseTest::addresses_data()
{
    QTest::addColumn<QString>("url");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("full") << "postgresql://corvana@db.example:6432/records" << true;
    QTest::newRow("default port") << "postgres://corvana@127.0.0.1/records" << true;
    QTest::newRow("password") << "postgresql://corvana:secret@127.0.0.1:5432/records" << false;
    QTest::newRow("no user") << "postgresql://127.0.0.1:5432/records" << false;
    QTest::newRow("no database") << "postgresql://corvana@127.0.0.1:5432/" << false;
    QTest::newRow("options") << "postgresql://corvana@127.0.0.1/records?sslmode=disable" << false;
    QTest::newRow("other scheme") << "mysql://corvana@127.0.0.1/records" << false;
}

void PostgresDatabaseTest::addresses()
{
    QFETCH(QString, url);
    QFETCH(bool, accepted);
    QString error;
    const std::optional<Config> config =
        Config::fromArguments({QStringLiteral("corvana-service"), QStringLiteral("--database"), url}, &error);
    QCOMPARE(config.has_value(), accepted);
    if (accepted) {
        QCOMPARE(config->database, url);
        QVERIFY(PostgresAddress::parse(url, &error)
                    ->toString()
                    .startsWith(QStringLiteral("postgresql://corvana@")));
    } else {
        QVERIFY(error.contains(QStringLiteral("--database")));
        QVERIFY(!error.contains(QStringLiteral("secret")));
    }
}

void PostgresDatabaseTest::migratesEachStepOnce()
{
    QString error;
    const std::optional<PostgresAddress> address =
        PostgresAddress::parse(PostgresCluster::shared().createDatabase(), &error);
    QVERIFY2(address, qPrintable(error));
    // Plain CREATE TABLE: a step that ran twice would fail.
    const QList<QStringList> steps{{QStringLiteral("CREATE TABLE probe(a INTEGER)")},
                                   {QStringLiteral("ALTER TABLE probe ADD COLUMN b TEXT"),
                                    QStringLiteral("INSERT INTO probe VALUES(1, 'x')")}};
    {
        PostgresConnection first(*address, QStringLiteral("test"));
        first.migrate(QStringLiteral("probe"), steps.mid(0, 1));
        first.migrate(QStringLiteral("probe"), steps);
    }
    PostgresConnection again(*address, QStringLiteral("test"));
    again.migrate(QStringLiteral("probe"), steps);
    QSqlQuery q(again.database());
    QVERIFY(q.exec(QStringLiteral("SELECT count(*) FROM probe")) && q.next());
    QCOMPARE(q.value(0).toInt(), 1);
    q.finish();
    QVERIFY_THROWS_EXCEPTION(ServiceError, again.migrate(QStringLiteral("probe"), steps.mid(0, 1)));
}

void PostgresDatabaseTest::carriesOnAfterOutage()
{
    TestService service([](Config &c) { c.database = PostgresCluster::shared().createDatabase(); });
    TestClient client(service.url(), service.token());
    const auto store = [&](const QString &name) {
        return client.run("record.new", {{"collection", "task"}, {"record", QJsonObject{{"name", name}}}});
    };
    QCOMPARE(store("before").errorCode(), QString());

    // The outage: the service's connections are ended and no new one is let in.
    QString error;
    PostgresConnection admin(*PostgresAddress::parse(PostgresCluster::shared().url("postgres"), &error),
                             QStringLiteral("admin"));
    const QString database = PostgresAddress::parse(service.database(), &error)->database;
    const auto allowConnections = [&](bool allow) {
        admin.exec(QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                       .arg(database, allow ? "true" : "false"));
    };
    allowConnections(false);
    QSqlQuery &end = admin.prepared(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?"));
    end.addBindValue(database);
    PostgresConnection::run(end);
    end.finish();
    QCOMPARE(store("during").errorCode(), QStringLiteral("busy"));
    QCOMPARE(store("during").errorCode(), QStringLiteral("busy"));

    allowConnections(true);
    QCOMPARE(store("after").errorCode(), QString());
    QStringList names;
    for (const QJsonValue &record : client.listAll("collection.list", {{"collection", "task"}}))
        names << record.toObject().value("name").toString();
    QCOMPARE(names, (QStringList{"before", "after"}));
}

void PostgresDatabaseTest::writeFailingUnseenFailsItsTransaction()
{
    QString error;
    const PostgresAddress database =
        *PostgresAddress::parse(PostgresCluster::shared().createDatabase(), &error);
    PostgresAddress address = database;
    address.statementTimeout = std::chrono::milliseconds(300);
    PostgresRecordStore store(address);
    const auto write = [&](int count) {
        const std::unique_ptr<StoreTransaction> transaction = store.begin();
        for (int i = 0; i < count; ++i) {
            const QString key = QStringLiteral("t%1").arg(i);
            transaction->put({"acme", "task", key}, {{"_id", "task/" + key}, {"_key", key}});
        }
        transaction->commit();
    };
    // Another connection lets the records be read but not written: the writes sent while the
    // transaction went on making more wait, and their time runs out unseen.
    PostgresConnection other(database, QStringLiteral("test"));
    QVERIFY(other.database().transaction());
    other.exec(QStringLiteral("LOCK TABLE records IN SHARE MODE"));
    QVERIFY_THROWS_EXCEPTION(ServiceError, write(1200));
    QVERIFY(other.database().rollback());

    // Nothing of it was stored, and the connection serves the next transaction. (On a loaded
    // machine a statement of these may outlast the short time-out too: that one is asked again.)
    const auto again = [](const auto &work) {
        for (int attempt = 1;; ++attempt) {
            try {
                return work();
            } catch (const ServiceError &) {
                if (attempt == 5)
                    throw;
            }
        }
    };
    const auto stored = [&] {
        return again([&] { return store.begin()->select("acme", "task", nullptr, 0, 10000).records.size(); });
    };
    QCOMPARE(stored(), 0);
    again([&] { write(1200); });
    QCOMPARE(stored(), 1200);
}

void PostgresDatabaseTest::indexesByTextEndWithInsertionOrder()
{
    QString error;
    const PostgresAddress address =
        *PostgresAddress::parse(PostgresCluster::shared().createDatabase(), &error);
    PostgresConnection admin(address, QStringLiteral("test"));
    // Each index on project_link_id with its definition.
    const auto indexes = [&] {
        QSqlQuery q(admin.database());
        q.exec(QStringLiteral("SELECT indexname, indexdef FROM pg_indexes WHERE tablename = 'records' AND "
                              "indexdef LIKE '%m_project_link_id%' ORDER BY indexname"));
        QStringList found;
        while (q.next())
            found << q.value(0).toString() + u' ' + q.value(1).toString().section(u'(', 1);
        return found;
    };
    const QStringList current{
        "records_byproject_link_id_seq domain, collection, m_project_link_id, seq) WHERE "
        "(m_project_link_id IS NOT NULL)"};
    const auto write = [&](const QString &key) {
        PostgresRecordStore store(address);
        const std::unique_ptr<StoreTransaction> transaction = store.begin();
        transaction->put({"acme", "ledger", key},
                         {{"_id", "ledger/" + key}, {"_key", key}, {"project_link_id", "p"}});
        transaction->commit();
    };
    write("a");
    QCOMPARE(indexes(), current);

    // As a database of the release before stood: the index without seq, at the version before.
    admin.exec(QStringLiteral("DROP INDEX records_byproject_link_id_seq"));
    admin.exec(QStringLiteral("CREATE INDEX records_byproject_link_id ON records(domain, collection, "
                              "m_project_link_id) WHERE m_project_link_id IS NOT NULL"));
    admin.exec(QStringLiteral("UPDATE schema_versions SET version = 2 WHERE component = 'records'"));
    write("b");
    QCOMPARE(indexes(), current);
    PostgresRecordStore store(address);
    const Condition project = Condition::parse("r.project_link_id == \"p\"");
    QStringList keys;
    for (const StoredRecord &record : store.begin()->select("acme", "ledger", &project, 0, 10).records)
        keys << record.document.value("_key").toString();
    QCOMPARE(keys, (QStringList{"a", "b"}));
}
