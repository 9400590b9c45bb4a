#include "ledger/ledger_queries.h"

#include "ledger/entity_balances.h"
#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "service.h"
#include "store/domain_lock.h"
#include "store/page_source.h"

#include <QDateTime>

namespace {

constexpr qint64 Day = 24 * 60 * 60 * 1000;

// Recomputes the balances of one record, stores and pushes what changed, and answers the record
// (nothing for an empty or unknown id). Under the company's lock, as every write that changes
// balances.
QJsonArray recomputed(RequestContext &ctx, const QString &collection, const QString &id,
                      void (EntityBalances::*refresh)(const QString &))
{
    DomainLock::take(ctx.transaction(), ctx.domain());
    EntityBalances balances(ctx);
    (balances.*refresh)(id);
    balances.push();
    const std::optional<QJsonObject> record = balances.current(collection, id);
    return record ? QJsonArray{ctx.service().present(collection, *record)} : QJsonArray();
}

QJsonArray updateLinkBalance(RequestContext &ctx, const QJsonObject &vars)
{
    // The link names its own project; a "project_id" sent beside it adds nothing.
    return recomputed(ctx, QStringLiteral("project_contractors"),
                      vars.value("project_contractor_id").toString(), &EntityBalances::refreshLink);
}

QJsonArray updateContractorBalance(RequestContext &ctx, const QJsonObject &vars)
{
    return recomputed(ctx, QStringLiteral("contractors"), vars.value("contractor_id").toString(),
                      &EntityBalances::refreshContractor);
}

QJsonArray updateProjectBalance(RequestContext &ctx, const QJsonObject &vars)
{
    return recomputed(ctx, QStringLiteral("projects"), vars.value("project_id").toString(),
                      &EntityBalances::refreshProject);
}

// The endpoint's live entries dated from 31 days ago on, paged from the store like any filter:
// a cursor keeps the window and its place in it, not the entries, which each page reads (with
// their balances as of then). In the store's order; the client orders them by date itself.
std::shared_ptr<PageSource> lastMonthTransactions(RequestContext &ctx, const QJsonObject &vars)
{
    const QString id = vars.value("entity_id").toString();
    if (id.isEmpty())
        return std::make_shared<ListPageSource>(QJsonArray());
    static const Condition recent = Condition::parse(
        QStringLiteral("(r._from == @id OR r._to == @id) AND (r.date >= @from) AND (r.archived != true)"));
    const qint64 from = QDateTime::currentMSecsSinceEpoch() - 31 * Day;
    return std::make_shared<QueryPageSource>(QStringLiteral("ledger"),
                                             recent.bound({{"id", id}, {"from", from}}));
}

} // namespace

void registerLedgerQueries(ActionRegistry &registry)
{
    registry.addNamedQuery(QStringLiteral("project_contractors_update_balance"), &updateLinkBalance,
                           Effect::Writes);
    registry.addNamedQuery(QStringLiteral("contractor_update_balance"), &updateContractorBalance,
                           Effect::Writes);
    registry.addNamedQuery(QStringLiteral("project_balance_update"), &updateProjectBalance, Effect::Writes);
    registry.addPagedQuery(QStringLiteral("get_ledger_transactions_last_month"), &lastMonthTransactions);
}
