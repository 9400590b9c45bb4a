#include "test_service.h"

#include "accounts/token_service.h"
#include "postgres_cluster.h"
#include "random_key.h"
#include "store/postgres_database.h"
#include "store/record_store.h"

#include <QJsonArray>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

namespace {

// The database every test service copies: the tables as a service's start makes them, with
// nothing in them (what that start stored, the token secret among it, is taken out again).
// Copying it costs the server far less than an empty database and the statements that make
// the tables.
const QString &serviceTemplate()
{
    static const QString name = [] {
        QTemporaryDir dir;
        Config config;
        config.dataDir = dir.path();
        config.host = QHostAddress::LocalHost;
        config.port = 0;
        config.database = PostgresCluster::shared().createDatabase();
        {
            Service service(config);
            // The ledger's format check, which runs on a worker at start, has to be done.
            if (!QTest::qWaitFor([&] { return service.pendingStoreWork() == 0; }, 10000))
                qFatal("the service that makes the tests' tables does not settle");
        }
        const PostgresAddress address = PostgresAddress::require(config.database);
        PostgresConnection connection(address, QStringLiteral("test-template"));
        QSqlQuery tables(connection.database());
        if (!tables.exec(QStringLiteral("SELECT string_agg(quote_ident(tablename), ', ') FROM pg_tables "
                                        "WHERE schemaname = 'public' AND tablename <> 'schema_versions'")) ||
            !tables.next())
            qFatal("the tests' tables cannot be listed");
        connection.exec(QStringLiteral("TRUNCATE %1 RESTART IDENTITY").arg(tables.value(0).toString()));
        return address.database;
    }();
    return name;
}

// The databases newDatabase() made.
QSet<QString> &copiedDatabases()
{
    static QSet<QString> databases;
    return databases;
}

} // namespace

QString TestService::newDatabase()
{
    const QString database = PostgresCluster::shared().createDatabase(serviceTemplate());
    copiedDatabases().insert(database);
    return database;
}

TestService::TestService(const std::function<void(Config &)> &adjust)
{
    Config config;
    config.dataDir = m_dir.path();
    config.host = QHostAddress::LocalHost;
    config.port = 0;
    if (testStore() == u"postgresql")
        config.database = newDatabase();
    config.passwordHashPasses = TestPasswordHash::passes;
    config.passwordHashMemory = TestPasswordHash::memory;
    if (adjust)
        adjust(config);
    const bool copied = copiedDatabases().contains(config.database);
    m_service = std::make_unique<Service>(config);
    QString error;
    if (!m_service->start(&error))
        qFatal("test service cannot start: %s", qPrintable(error));
    // A start checks the ledger's format on a worker, which on such a database (whose ledger was
    // never of an earlier format) takes a moment. Waiting for it lets the test's first request
    // find that worker idle, with its database connection open, instead of opening another
    // worker's beside it (a check that takes longer is not waited for further).
    if (copied)
        (void)QTest::qWaitFor([this] { return m_service->pendingStoreWork() == 0; }, 5000);
    m_company = createCompany();
}

TestService::~TestService() = default;

void TestService::restart(const std::function<void()> &whileStopped,
                          const std::function<void(Config &)> &adjust)
{
    Config config = m_service->config();
    config.port = m_service->baseUrl().port();
    if (adjust)
        adjust(config);
    m_service.reset();
    if (whileStopped)
        whileStopped();
    // The port is free again only for this process: tests running beside it may have taken it
    // meanwhile for an outgoing connection of theirs, which they close soon.
    QString error;
    for (int attempt = 0; attempt < 50; ++attempt) {
        m_service = std::make_unique<Service>(config);
        if (m_service->start(&error))
            return;
        m_service.reset();
        QTest::qWait(200);
    }
    qFatal("test service cannot start again: %s", qPrintable(error));
}

TestService::Company TestService::createCompany(const QString &name)
{
    Company company;
    company.domain = RandomKey::make().left(8);
    const QString key = RandomKey::make();
    company.userId = QStringLiteral("login/") + key;
    company.login = QJsonObject{{"_id", company.userId},
                                {"_key", key},
                                {"user", QStringLiteral("manager-%1@example.com").arg(company.domain)},
                                {"name", name},
                                {"roles", QJsonArray{"manager"}},
                                {"domain_id", company.domain}};
    seed(company.domain, company.login);
    company.token = m_service->tokens().issue({company.domain, company.userId});
    return company;
}

TestService::Company TestService::createUser(const QString &domain, const QStringList &roles,
                                             const QString &employeeId)
{
    Company user;
    user.domain = domain;
    const QString key = RandomKey::make();
    user.userId = QStringLiteral("login/") + key;
    user.login = QJsonObject{{"_id", user.userId},
                             {"_key", key},
                             {"user", QStringLiteral("%1@example.com").arg(key)},
                             {"name", QStringLiteral("Alt Kullanıcı")},
                             {"roles", QJsonArray::fromStringList(roles)},
                             {"domain_id", domain}};
    if (!employeeId.isEmpty())
        user.login.insert("user_id", employeeId);
    seed(user.domain, user.login);
    user.token = m_service->tokens().issue({user.domain, user.userId});
    return user;
}

void TestService::seed(const QString &domain, const QJsonObject &record)
{
    const QString id = record.value("_id").toString();
    const qsizetype slash = id.indexOf(u'/');
    if (slash <= 0)
        qFatal("seeded records need an \"_id\"");
    const std::unique_ptr<StoreTransaction> transaction = m_service->store().begin();
    transaction->put({domain, id.left(slash), id.mid(slash + 1)}, record);
    transaction->commit();
}

SharedTestService::SharedTestService(std::function<void(Config &)> adjust) : m_adjust(std::move(adjust)) {}

SharedTestService::~SharedTestService() = default;

TestService &SharedTestService::get()
{
    const QByteArray function = QTest::currentTestFunction();
    if (!m_service || function != m_function) {
        m_service.reset();
        m_service = std::make_unique<TestService>(m_adjust);
        m_function = function;
    }
    return *m_service;
}

void SharedTestService::stop()
{
    m_service.reset();
    m_function.clear();
}
