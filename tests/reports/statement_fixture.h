#pragma once

#include "delaying_proxy.h"
#include "test_service.h"

#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "reports/employee_statement_dialog_state.h"

#include <QJsonObject>
#include <QList>

#include <memory>

// The employee statement against the real service: a company with its system accounts, the project
// "projects/P1" ("köprü yolu") and the employee "employees/E1" ("Ali Veli", TRY). The program's
// requests pass a proxy that can hold replies; the project list is loaded. `fetch` runs the employee
// page's statement query (`fetchFilteredData`) and keeps each query it gets.
class StatementFixture
{
public:
    static inline const QString kEmployeeId = QStringLiteral("employees/E1");
    static inline const QString kProjectId = QStringLiteral("projects/P1");

    StatementFixture();
    ~StatementFixture();

    TestService &service() { return *m_service; }
    DelayingProxy &proxy() { return *m_proxy; }

    // Books a ledger record through the service, which computes its running balances.
    QJsonObject book(const QJsonObject &record);
    // A timesheet entry of the employee on `project` (A's times: 08:00-17:00, break 01:00, × 1.5).
    QJsonObject bookEntry(double value, const QString &currency, const QDateTime &date,
                          const QString &description = {});
    // A payment to the employee from "accounts/main".
    QJsonObject bookPayment(double value, const QString &currency, const QDateTime &date,
                            const QString &description);
    // The employee as the service holds it now (balances included).
    EmployeeModel employee();

    StatementFetch fetch();
    // Runs `fetch` for `query` and waits for its answer.
    StatementRecords fetchNow(StatementQuery query);
    const QList<StatementQuery> &queries() const { return m_queries; }

private:
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<DelayingProxy> m_proxy;
    QList<StatementQuery> m_queries;
};
