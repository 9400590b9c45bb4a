#pragma once

#include "config.h"
#include "service.h"

#include <functional>
#include <memory>
#include <QByteArray>
#include <QJsonObject>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>

// The cost of the password hashes of a test service: the least Argon2id allows, so that a loaded
// machine, where every test that signs in pays for its hashes, does not spend most of a test's time
// on them. A test of what hashing costs gives its service Config's own cost back.
namespace TestPasswordHash {
inline constexpr unsigned long long passes = 1;
inline constexpr size_t memory = 64 * 1024;
} // namespace TestPasswordHash

// The settings of a test of what a large request does (thousands of ledger entries in one write),
// not of how long it takes: a request time that a machine busy with other work does not run out.
inline void allowSlowRequests(Config &config)
{
    config.requestTimeout = std::chrono::minutes(2);
}

// The real service, started in this process on 127.0.0.1 with a free port and a temporary data
// folder, with one company and its manager ready. Stops and removes everything when destroyed.
// Under CORVANA_TEST_STORE=postgresql its records live in a new database of the test program's
// PostgreSQL cluster (see postgres_cluster.h, newDatabase()) instead of SQLite in the data folder.
//
//   TestService service;                       // or TestService([](Config &c) { c.pageSize = 2; })
//   TestClient client(service.url(), service.token());
//   client.run("collection.list", {{"collection", "employees"}});
class TestService
{
public:
    struct Company
    {
        QString domain;
        QString userId; // "_id" of the manager's "login" record (the token's "user" claim)
        QByteArray token;
        QJsonObject login;
    };

    explicit TestService(const std::function<void(Config &)> &adjust = {});
    // A new database of the test program's PostgreSQL cluster with the service's tables made and
    // empty, as a service finds a database it starts on first; its address as Config::database.
    static QString newDatabase();
    ~TestService();

    Service &service() { return *m_service; }
    QUrl url() const { return m_service->baseUrl(); }
    // The data folder the service runs on (its own temporary one unless the caller gave one).
    QString dataDir() const { return m_service->config().dataDir; }
    // The PostgreSQL database the records live in (empty on SQLite); a second TestService given
    // it in its Config is another instance of the same service.
    QString database() const { return m_service->config().database; }

    // The company created at start.
    const Company &company() const { return m_company; }
    QByteArray token() const { return m_company.token; }

    // Stops the service and starts it again on the same data folder, database and port, as after
    // an update of the program; the companies and their tokens stay. whileStopped runs in between;
    // adjust changes the settings it starts with again.
    void restart(const std::function<void()> &whileStopped = {},
                 const std::function<void(Config &)> &adjust = {});

    // Creates another company with a manager, straight in the store (no sign-in actions).
    Company createCompany(const QString &name = QStringLiteral("Test İnşaat"));
    // A sub-user of the company with these role keys, for the employee record employeeId when given,
    // straight in the store; its token as a sign-in would issue it.
    Company createUser(const QString &domain, const QStringList &roles, const QString &employeeId = {});
    // Stores a record as it stands (with its "_id"), bypassing every action.
    void seed(const QString &domain, const QJsonObject &record);

private:
    QTemporaryDir m_dir;
    std::unique_ptr<Service> m_service;
    Company m_company;
};

// One test service that the data rows of a test function share, each row working in companies of
// its own (TestService::createCompany), so that a table of cases starts one service rather than
// one per row. Kept by the test class; made at a row's first call of get(), made anew when a row
// of another test function calls it, and stopped by stop() (the class's cleanupTestCase()).
//
//   class ExampleTest : public QObject { … void cleanupTestCase() { m_rows.stop(); } … SharedTestService
//   m_rows; }; void ExampleTest::refused() { QFETCH(…); Fixture fixture(m_rows.get()); … }
class SharedTestService
{
public:
    explicit SharedTestService(std::function<void(Config &)> adjust = {});
    ~SharedTestService();

    TestService &get();
    void stop();

private:
    std::function<void(Config &)> m_adjust;
    QByteArray m_function;
    std::unique_ptr<TestService> m_service;
};
