/*
 * Sets up the shared state for the employee page tests: a manager session whose requests pass
 * through a recording proxy, a second client holding the company token for writing as another
 * user, a temporary downloads folder, and five stored employees. Each employee is seeded into the
 * service and then written again through the second client. storeEmployee returns only once the
 * program's own list holds the pushed record, so a test can use the returned id at once.
 */
#include "page_fixture.h"

#include "delaying_proxy.h"
#include "employees/desktop_employees.h"
#include "employees/employees_list_model.h"
#include "records/employee_model.h"
#include "reports/file_download_helper.h"
#include "server/server.h"
#include "system_accounts.h"
#include "utils/formating.h"
#include "utils/global_state.h"
#include "wait_helpers.h"

#include <QJsonArray>
#include <QTest>

EmployeesPageFixture::EmployeesPageFixture() : m_signIn(std::make_unique<SignInFixture>())
{
    // The proxy is set before signing in, so the sign-in traffic already goes through the
    // recorder.
    m_signIn->useProxy();
    if (!m_signIn->signInAsManager())
        qWarning("the manager is not signed in");
    seedSystemAccounts(m_signIn->service(), m_signIn->company().domain);
    m_client = std::make_unique<TestClient>(m_signIn->service().url(), m_signIn->company().token);
    FileDownloadHelper::setDownloadsFolder(m_downloads.path());
    // Ids are numbered in storing order, so in a fresh process these five become e1 to e5: ali e1,
    // halil e2, isik e3, mehmet e4, zeynep e5; isik is stored without created_at.
    ali = storeEmployee({{"name", "ali veli"},
                         {"created_at", 1000},
                         {"default_currency", "USD"},
                         {"phones", QJsonArray{"+90 555 111 22 33", "+90 555 444 55 66"}},
                         {"description", "Kalıp ustası"}});
    halil = storeEmployee({{"name", "halil"}, {"created_at", 3000}, {"gender", "female"}});
    isik = storeEmployee({{"name", "Işık"}});
    mehmet = storeEmployee({{"name", "mehmet"}, {"created_at", 2000}, {"archived", true}});
    zeynep = storeEmployee({{"name", "zeynep"}, {"created_at", 500}, {"archived", true}});
    // Cleared last, so tests see none of the setup's requests.
    m_signIn->recorder().clear();
}

EmployeesPageFixture::~EmployeesPageFixture()
{
    // Drops the folder override before QTemporaryDir removes the folder along with the fixture.
    FileDownloadHelper::setDownloadsFolder(std::nullopt);
}

QString EmployeesPageFixture::storeEmployee(const QJsonObject &record)
{
    // Stored as it stands, then written again through the service, which keeps the stored stamps and
    // balance and pushes the employee to the program.
    static int serial = 0;
    QJsonObject seeded = record;
    const QString id = QStringLiteral("employees/e%1").arg(++serial);
    seeded.insert("_id", id);
    // The key is the part after the slash: employees/e3 gives e3.
    seeded.insert("_key", id.section(u'/', 1));
    m_signIn->service().seed(m_signIn->company().domain, seeded);
    write("employees", seeded);
    // After a five-second timeout it only warns and still returns the id, so the test's own checks
    // are what fail.
    if (!QTest::qWaitFor([&] { return listed(id) != nullptr; }, 5000))
        qWarning("the employee was not pushed");
    return id;
}

QJsonObject EmployeesPageFixture::write(const QString &collection, const QJsonObject &record,
                                        const QJsonObject &extra)
{
    QJsonObject data = extra;
    data.insert("collection", collection);
    data.insert("record", record);
    const TestClient::Reply reply = m_client->run("record.new", data);
    // A refusal only warns; the caller still gets the reply's object.
    if (!reply.errorCode().isEmpty())
        qWarning("write refused: %s", reply.body.constData());
    return reply.object();
}

QJsonObject EmployeesPageFixture::storedRecord(const QString &id)
{
    // Lists the whole collection named before the slash (employees/e2 lists employees) and returns
    // the match, or an empty object when there is none.
    for (const QJsonValue &value :
         m_client->listAll("collection.list", {{"collection", id.section(u'/', 0, 0)}}))
        if (value.toObject().value("_id").toString() == id)
            return value.toObject();
    return {};
}

QList<RecordedRequest> EmployeesPageFixture::requests(const QString &action) const
{
    QList<RecordedRequest> found;
    for (const RecordedRequest &request : m_signIn->recorder().requests())
        if (request.action == action)
            found.append(request);
    return found;
}

void EmployeesPageFixture::cutOffService()
{
    ::cutOffService();
}

void EmployeesPageFixture::reconnect()
{
    QString error;
    // Points the program's service address back at the recording proxy.
    Server::setServiceAddress(*ServiceAddress::fromUrl(m_signIn->proxy().url(), &error));
}

std::shared_ptr<EmployeeModel> EmployeesPageFixture::listed(const QString &id)
{
    // Reads the program's global employee list rather than a page, so passive employees are found
    // too; null entries are skipped.
    for (const auto &employee : employeeList().value())
        if (employee && employee->id == id)
            return employee;
    return nullptr;
}

QStringList EmployeesPageFixture::rowNames(const DesktopEmployees &page)
{
    QStringList names;
    // Capitalised in the same way as the tests' expected names; a missing name gives an empty
    // string.
    for (int row = 0; row < page.model()->rowCount(); ++row)
        names.append(Formating().capitalize(page.model()->employee(row)->name.value_or(QString())));
    return names;
}

int EmployeesPageFixture::rowOf(const DesktopEmployees &page, const QString &name)
{
    // -1 when no shown row has that name.
    return int(rowNames(page).indexOf(name));
}
