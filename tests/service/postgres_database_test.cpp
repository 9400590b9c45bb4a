#include "postgres_database_test.h"

#include "config.h"
#include "postgres_cluster.h"
#include "protocol/service_error.h"
#include "store/postgres_database.h"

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
