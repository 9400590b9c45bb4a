/*
 * Chains the balance requests of one `updateBalances` call. All steps share a BalanceUpdate
 * through a shared_ptr whose destructor finishes the returned future, and each request callback
 * that captures the pointer keeps it alive. So the completion finishes only once the link request
 * and then the project request have released their callbacks. The contractor request holds no
 * pointer, so the completion never waits for it.
 */
#include "server/balance_update.h"

#include "server/lasting_requests.h"
#include "server/server.h"

#include <QDebug>
#include <QPromise>

#include <exception>

namespace {

// One run of `updateBalances`; its completion finishes when the last step lets go of it.
struct BalanceUpdate
{
    BalanceUpdate() { promise.start(); }
    ~BalanceUpdate() { promise.finish(); }

    std::optional<QString> contractorId;
    std::optional<QString> projectContractorId;
    std::optional<QString> projectId;
    QPromise<void> promise;
};

QJsonObject namedQuery(const QString &key, const QJsonObject &vars)
{
    return {{QStringLiteral("query_key"), key}, {QStringLiteral("vars"), vars}};
}

// The requests outlast the caller's screen.
QObject *requestContext()
{
    return LastingRequests::context();
}

// An exception thrown while starting a request is logged and swallowed, so the caller still gets
// its completion.
void guarded(const std::function<void()> &step)
{
    try {
        step();
    } catch (const std::exception &error) {
        qWarning().noquote() << "Error occurred while updating balances:" << error.what();
    }
}

void updateProject(const std::shared_ptr<BalanceUpdate> &update)
{
    // Without a project id nothing is sent, and releasing the last pointer finishes the
    // completion.
    if (!update->projectId)
        return;
    guarded([&] {
        // Both callbacks hold `update`, so the completion waits for the project's answer, either
        // success or failure.
        server().query.run(
            requestContext(), [update] {}, [update](const QJsonArray &) {},
            namedQuery(QStringLiteral("project_balance_update"),
                       {{QStringLiteral("project_id"), *update->projectId}}));
    });
}

void updateContractor(const QString &contractorId)
{
    guarded([&] {
        // No error callback is given, and nothing holds the completion while this request runs.
        server().query.run(
            requestContext(), {}, [](const QJsonArray &) {},
            namedQuery(QStringLiteral("contractor_update_balance"),
                       {{QStringLiteral("contractor_id"), contractorId}}));
    });
}

} // namespace

QFuture<void> updateBalances(const std::optional<QString> &contractorId,
                             const std::optional<QString> &projectContractorId,
                             const std::optional<QString> &projectId)
{
    auto update = std::make_shared<BalanceUpdate>();
    update->contractorId = contractorId;
    update->projectContractorId = projectContractorId;
    update->projectId = projectId;
    QFuture<void> completion = update->promise.future();

    // Without both link ids the link and contractor steps are skipped, and only the project step
    // runs.
    if (!contractorId || !projectContractorId) {
        updateProject(update);
        return completion;
    }
    const QJsonObject vars{
        {QStringLiteral("project_id"), projectId ? QJsonValue(*projectId) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("project_contractor_id"), *projectContractorId}};
    guarded([&] {
        server().query.run(
            requestContext(), [update] { updateProject(update); },
            [update](const QJsonArray &) {
                updateContractor(*update->contractorId);
                updateProject(update);
            },
            namedQuery(QStringLiteral("project_contractors_update_balance"), vars));
    });
    return completion;
}
