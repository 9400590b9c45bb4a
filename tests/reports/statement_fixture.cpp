/*
 * Builds the statement test setting against a real TestService and takes it down again. The
 * constructor resets global program state, seeds the system accounts, a project and an employee,
 * routes the program's server address through a DelayingProxy and loads the project list. The
 * destructor releases the proxy, then the service, and resets state once more. Booking and the
 * employee lookup talk straight to the service through a TestClient, while fetch gives the
 * program's own query path a function that logs each query first.
 */
#include "statement_fixture.h"

#include "program_state.h"
#include "system_accounts.h"
#include "test_client.h"

#include "employees/employee_statement_fetch.h"
#include "records/project_model.h"
#include "server/read_records.h"
#include "server/server.h"
#include "server/service_address.h"
#include "utils/global_state.h"

#include <QJsonArray>
#include <QTest>

StatementFixture::StatementFixture()
{
    resetProgramState();
    m_service = std::make_unique<TestService>();
    seedSystemAccounts(*m_service);
    const QString domain = m_service->company().domain;
    // Every seeded record gets its _id, a _key taken from the part after the slash (employees/E1
    // gives E1), and archived set to false.
    const auto seed = [&](const QString &id, QJsonObject record) {
        record.insert("_id", id);
        record.insert("_key", id.section(u'/', 1));
        record.insert("archived", false);
        m_service->seed(domain, record);
    };
    seed(kProjectId, {{"name", "köprü yolu"}});
    seed(kEmployeeId, {{"name", "Ali Veli"}, {"default_currency", "TRY"}});

    // The proxy stands in front of the service and only the program's address points to it, so
    // held replies affect the program alone.
    m_proxy = std::make_unique<DelayingProxy>(m_service->url());
    QString error;
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_proxy->url(), &error));
    setSessionToken(QString::fromLatin1(m_service->token()));
    setCurrentUserId(m_service->company().userId);
    // The project list is read straight from the service into projectList, which is where
    // statement rows get project names such as Köprü Yolu.
    TestClient client(m_service->url(), m_service->token());
    const QJsonArray projects = client.listAll("collection.list", {{"collection", "projects"}});
    projectList().replaceAll(readRecords<ProjectModel>(projects));
}

StatementFixture::~StatementFixture()
{
    // The proxy goes first because it forwards to the service's URL; state is reset last so the
    // next test starts from reset state.
    m_proxy.reset();
    m_service.reset();
    resetProgramState();
}

QJsonObject StatementFixture::book(const QJsonObject &record)
{
    TestClient client(m_service->url(), m_service->token());
    // The record's date is also sent as a one-element array next to the record.
    const TestClient::Reply reply = client.run(
        "record.new",
        {{"collection", "ledger"}, {"record", record}, {"date", QJsonArray{record.value("date")}}});
    return reply.object();
}

QJsonObject StatementFixture::bookEntry(double value, const QString &currency, const QDateTime &date,
                                        const QString &description)
{
    // The employee is the from side and accounts/claims the to side, so each entry lowers the
    // employee's balance; the fixed times, 08:00 to 17:00 with a one-hour break at × 1.5, give 8
    // hours, or 12 weighted.
    return book({{"_from", kEmployeeId},
                 {"_to", "accounts/claims"},
                 {"project_link_id", kProjectId},
                 {"value", value},
                 {"currency", currency},
                 {"date", date.toMSecsSinceEpoch()},
                 {"start_time", "08:00"},
                 {"end_time", "17:00"},
                 {"break_time", "01:00"},
                 {"wage_multiplier", 1.5},
                 {"description", description},
                 {"tags", QJsonArray{"tallet"}}});
}

QJsonObject StatementFixture::bookPayment(double value, const QString &currency, const QDateTime &date,
                                          const QString &description)
{
    // A payment runs from accounts/main to the employee and raises the balance: entries of 1,800
    // and a 300 payment leave -1,500.
    return book({{"_from", "accounts/main"},
                 {"_to", kEmployeeId},
                 {"value", value},
                 {"currency", currency},
                 {"date", date.toMSecsSinceEpoch()},
                 {"description", description},
                 {"tags", QJsonArray{"payment"}}});
}

EmployeeModel StatementFixture::employee()
{
    TestClient client(m_service->url(), m_service->token());
    // The list is fetched on each call so balances include everything booked so far; an unknown id
    // gives a default model.
    const QJsonArray employees = client.listAll("collection.list", {{"collection", "employees"}});
    for (const QJsonValue &value : employees) {
        if (value["_id"].toString() == kEmployeeId)
            return EmployeeModel::fromJson(value.toObject());
    }
    return {};
}

StatementFetch StatementFixture::fetch()
{
    // Each query is stored before the request goes out, so it can be inspected even when the reply
    // is held or refused.
    return [this](QObject *context, const StatementQuery &query, std::function<void(StatementRecords)> done) {
        m_queries.append(query);
        fetchFilteredData(context, kEmployeeId, query, done);
    };
}

StatementRecords StatementFixture::fetchNow(StatementQuery query)
{
    // The local QObject is the request's context and lives until the wait ends.
    QObject context;
    std::optional<StatementRecords> answer;
    fetch()(&context, query, [&answer](StatementRecords records) { answer = std::move(records); });
    // Waits up to 10 seconds; on timeout the failure is recorded and an empty StatementRecords is
    // returned.
    if (!QTest::qWaitFor([&answer] { return answer.has_value(); }, 10000))
        QTest::qFail("the statement's records did not come in time", __FILE__, __LINE__);
    return answer.value_or(std::nullopt);
}
