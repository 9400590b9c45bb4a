/*
 * Checks which balance-update named queries updateBalances sends for each mix of contractor, link
 * and project IDs, and in what order. The queries run against the real service through the
 * recording proxy. All three are registered to answer an empty array, and the link query can
 * instead throw a service error.
 */
#include "test_server_push.h"

#include "delaying_proxy.h"
#include "request_recorder.h"
#include "test_service.h"

#include "protocol/action_registry.h"
#include "protocol/service_error.h"

#include "server/balance_update.h"

#include <QTest>

namespace {

using OptionalId = std::optional<QString>;

} // namespace

// Registered so the QTest data table can carry std::optional<QString> columns.
Q_DECLARE_METATYPE(OptionalId)

void TestServerPush::updateBalancesWireOrder_data()
{
    QTest::addColumn<OptionalId>("contractorId");
    QTest::addColumn<OptionalId>("linkId");
    QTest::addColumn<OptionalId>("projectId");
    QTest::addColumn<bool>("linkQueryFails");
    // The queries in the order sent; the first one always goes alone, the rest go together.
    QTest::addColumn<QList<QJsonObject>>("expected");

    const OptionalId none;
    const QJsonObject link{{"query_key", "project_contractors_update_balance"},
                           {"vars", QJsonObject{{"project_id", "projects/p1"},
                                                {"project_contractor_id", "project_contractors/pc1"}}}};
    // With no project, the link query still goes, with a null project_id.
    const QJsonObject linkWithoutProject{
        {"query_key", "project_contractors_update_balance"},
        {"vars", QJsonObject{{"project_id", QJsonValue::Null},
                             {"project_contractor_id", "project_contractors/pc1"}}}};
    const QJsonObject contractor{{"query_key", "contractor_update_balance"},
                                 {"vars", QJsonObject{{"contractor_id", "contractors/c1"}}}};
    const QJsonObject project{{"query_key", "project_balance_update"},
                              {"vars", QJsonObject{{"project_id", "projects/p1"}}}};

    // A project alone sends only its own query. A contractor without a link sends nothing. A
    // failing link query drops the contractor query but not the project one.
    QTest::newRow("project only") << none << none << OptionalId("projects/p1") << false
                                  << QList<QJsonObject>{project};
    QTest::newRow("link without project")
        << OptionalId("contractors/c1") << OptionalId("project_contractors/pc1") << none << false
        << QList<QJsonObject>{linkWithoutProject, contractor};
    QTest::newRow("link and project")
        << OptionalId("contractors/c1") << OptionalId("project_contractors/pc1") << OptionalId("projects/p1")
        << false << QList<QJsonObject>{link, contractor, project};
    QTest::newRow("failed link update")
        << OptionalId("contractors/c1") << OptionalId("project_contractors/pc1") << OptionalId("projects/p1")
        << true << QList<QJsonObject>{link, project};
    QTest::newRow("contractor without link")
        << OptionalId("contractors/c1") << none << none << false << QList<QJsonObject>{};
}

void TestServerPush::updateBalancesWireOrder()
{
    QFETCH(OptionalId, contractorId);
    QFETCH(OptionalId, linkId);
    QFETCH(OptionalId, projectId);
    QFETCH(bool, linkQueryFails);
    QFETCH(QList<QJsonObject>, expected);

    useService();
    recordRequests();
    ActionRegistry &actions = m_service->service().actions();
    const auto answer = [](RequestContext &, const QJsonObject &) { return QJsonArray(); };
    actions.addNamedQuery("contractor_update_balance", answer);
    actions.addNamedQuery("project_balance_update", answer);
    // The link query either answers like the others or fails with an internal service error.
    actions.addNamedQuery("project_contractors_update_balance",
                          [linkQueryFails](RequestContext &, const QJsonObject &) {
                              if (linkQueryFails)
                                  throw ServiceError(ErrorCode::Internal, QStringLiteral("hesaplanamadı"));
                              return QJsonArray();
                          });

    QFuture<void> done = updateBalances(contractorId, linkId, projectId);
    QTRY_VERIFY(done.isFinished());
    // Wait for the expected count, then 100 ms more to catch any query sent late.
    QTRY_COMPARE(m_recorder->requests().size(), expected.size());
    QTest::qWait(100);
    QCOMPARE(m_recorder->requests().size(), expected.size());

    QList<QJsonObject> sent;
    for (const RecordedRequest &request : m_recorder->requests()) {
        // Every query goes through the query.named action.
        QCOMPARE(request.action, QStringLiteral("query.named"));
        sent.append(request.data);
    }
    // After the first query, the rest are compared without regard to order, with both sides sorted
    // by query_key.
    if (!sent.isEmpty())
        QCOMPARE(sent.takeFirst(), expected.takeFirst());
    auto byKey = [](const QJsonObject &a, const QJsonObject &b) {
        return a.value("query_key").toString() < b.value("query_key").toString();
    };
    std::sort(sent.begin(), sent.end(), byKey);
    std::sort(expected.begin(), expected.end(), byKey);
    QCOMPARE(sent, expected);
    // A failing link query toasts exactly once; otherwise nothing toasts.
    QCOMPARE(m_notifier.errors.size(), linkQueryFails ? 1 : 0);
}
