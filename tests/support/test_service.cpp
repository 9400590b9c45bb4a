#include "test_service.h"

#include "accounts/token_service.h"
#include "postgres_cluster.h"
#include "random_key.h"
#include "store/record_store.h"

#include <QJsonArray>
#include <QTest>

TestService::TestService(const std::function<void(Config &)> &adjust)
{
    Config config;
    config.dataDir = m_dir.path();
    config.host = QHostAddress::LocalHost;
    config.port = 0;
    if (testStore() == u"postgresql")
        config.database = PostgresCluster::shared().createDatabase();
    if (adjust)
        adjust(config);
    m_service = std::make_unique<Service>(config);
    QString error;
    if (!m_service->start(&error))
        qFatal("test service cannot start: %s", qPrintable(error));
    m_company = createCompany();
}

TestService::~TestService() = default;

void TestService::restart(const std::function<void()> &whileStopped)
{
    Config config = m_service->config();
    config.port = m_service->baseUrl().port();
    m_service.reset();
    if (whileStopped)
        whileStopped();
    m_service = std::make_unique<Service>(config);
    QString error;
    if (!m_service->start(&error))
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
