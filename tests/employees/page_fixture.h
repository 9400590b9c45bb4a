#pragma once

#include "request_recorder.h"
#include "sign_in_fixture.h"
#include "test_client.h"

#include <QJsonObject>
#include <QTemporaryDir>

#include <memory>

class DesktopEmployees;
struct EmployeeModel;

// The program signed in as a manager against the real service, its requests passing a recording
// proxy, with five employees: Ali Veli, Halil and Işık active, Mehmet and Zeynep passive.
class EmployeesPageFixture
{
public:
    EmployeesPageFixture();
    ~EmployeesPageFixture();

    SignInFixture &signIn() { return *m_signIn; }
    TestClient &client() { return *m_client; }
    QString downloads() const { return m_downloads.path(); }

    // Stores an employee with the members as given (stamps and balance included) and has the
    // service push it; returns its id once the program lists it.
    QString storeEmployee(const QJsonObject &record);
    // Writes through a second connection, as another user would; the stored record.
    QJsonObject write(const QString &collection, const QJsonObject &record, const QJsonObject &extra = {});
    QJsonObject storedRecord(const QString &id);
    QList<RecordedRequest> requests(const QString &action) const;
    // From here on the program finds no service at its address; `reconnect` undoes it.
    void cutOffService();
    void reconnect();

    static std::shared_ptr<EmployeeModel> listed(const QString &id);
    // The shown rows' names, capitalised, in their order.
    static QStringList rowNames(const DesktopEmployees &page);
    static int rowOf(const DesktopEmployees &page, const QString &name);

    QString ali, halil, isik, mehmet, zeynep;

private:
    std::unique_ptr<SignInFixture> m_signIn;
    std::unique_ptr<TestClient> m_client;
    QTemporaryDir m_downloads;
};
