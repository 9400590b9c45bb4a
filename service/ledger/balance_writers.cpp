/*
 * Record writers for work items, project-contractor links, projects and accounts, registered per
 * collection so that saves of these records pass through them. Each writer except the account one
 * stores the record with RecordWriter inside an EntityBalances, tracks the stored copy, refreshes
 * the totals the change touches and pushes the results. Where totals were recomputed, the answer
 * is presented from the balances' current copy. Accounts are stored and pushed directly, with no
 * balances involved.
 */
#include "ledger/balance_writers.h"

#include "protocol/action_registry.h"
#include "ledger/entity_balances.h"
#include "ledger/money_sum.h"
#include "store/record_writer.h"
#include "protocol/request_context.h"
#include "service.h"
#include "protocol/service_error.h"
#include "store/store_scan.h"

namespace {

const QString Task = QStringLiteral("task");
const QString Links = QStringLiteral("project_contractors");
const QString Accounts = QStringLiteral("accounts");
const QString Projects = QStringLiteral("projects");

std::optional<QJsonObject> before(EntityBalances &balances, const QString &collection,
                                  const QJsonObject &record)
{
    const QJsonValue id = record.value("_id");
    // A record without a string "_id", such as a new one, has no earlier version.
    return id.isString() ? balances.current(collection, id.toString()) : std::nullopt;
}

// Whether a work item or a link counts depends on "archived": a value that is neither true nor
// false would count here (only true leaves a record out) while the client, unable to read the
// record, shows it nowhere.
void requireArchivedFlag(const QJsonObject &record)
{
    const QJsonValue archived = record.value("archived");
    if (!archived.isUndefined() && !archived.isNull() && !archived.isBool())
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"archived\" must be true or false"));
}

QJsonValue writeTask(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonObject record = data.value("record").toObject();
    requireArchivedFlag(record);
    const QJsonValue amount = record.value("amount");
    // A missing or null amount is accepted; any other value that toUnits cannot convert is
    // refused.
    if (!amount.isUndefined() && !amount.isNull() && !MoneySum::toUnits(amount))
        throw ServiceError(ErrorCode::BadRequest, QStringLiteral("\"amount\" must be a number in range"));

    EntityBalances balances(ctx);
    // The old version is read before storing, so the previous owner is still known.
    const std::optional<QJsonObject> old = before(balances, Task, record);
    const QJsonObject stored = RecordWriter::store(ctx, Task, record);
    balances.track(Task, stored);
    // A work item that moved to another project or link changes the old owner's totals too.
    for (const QJsonObject &item : {old.value_or(QJsonObject()), stored}) {
        balances.refreshProject(item.value("project_id").toString());
        balances.refreshLink(item.value("project_contractor_id").toString());
    }
    balances.push();
    return ctx.service().present(Task, stored);
}

QJsonValue writeLink(RequestContext &ctx, const QJsonObject &data)
{
    requireArchivedFlag(data.value("record").toObject());
    EntityBalances balances(ctx);
    const std::optional<QJsonObject> old = before(balances, Links, data.value("record").toObject());
    const QJsonObject stored = RecordWriter::store(ctx, Links, data.value("record").toObject());
    const QString id = stored.value("_id").toString();
    balances.track(Links, stored);
    balances.refreshLink(id);
    const QString contractor = stored.value("contractor_id").toString();
    // Only a changed contractor causes the old contractor's totals to be refreshed as well.
    if (old && old->value("contractor_id").toString() != contractor)
        balances.refreshContractor(old->value("contractor_id").toString());
    balances.push();
    // The refreshed current copy is answered rather than the stored one, so it carries the
    // recomputed totals.
    return ctx.service().present(Links, *balances.current(Links, id));
}

// The project's default currency is the currency of its own and its links' work items.
QJsonValue writeProject(RequestContext &ctx, const QJsonObject &data)
{
    EntityBalances balances(ctx);
    const QJsonObject stored = RecordWriter::store(ctx, Projects, data.value("record").toObject());
    const QString id = stored.value("_id").toString();
    balances.track(Projects, stored);
    balances.refreshProject(id);
    // Every link of the project is refreshed as well.
    for (const QJsonObject &link :
         StoreScan::byId(ctx.transaction(), ctx.domain(), Links, QStringLiteral("(r.project_id == @id)"), id))
        balances.refreshLink(link.value("_id").toString());
    balances.push();
    return ctx.service().present(Projects, *balances.current(Projects, id));
}

QJsonValue writeAccount(RequestContext &ctx, const QJsonObject &data)
{
    static const QStringList systemAccounts{"accounts/main", "accounts/claims", "accounts/other_revenues",
                                            "accounts/other_expenses"};
    const QJsonObject record = data.value("record").toObject();
    // Only archiving is refused: toBool gives false for a missing or non-boolean value, so that
    // save goes ahead.
    if (record.value("archived").toBool() && systemAccounts.contains(record.value("_id").toString()))
        throw ServiceError(ErrorCode::Forbidden,
                           QStringLiteral("the company's system accounts cannot be archived"));
    const QJsonObject stored = RecordWriter::store(ctx, Accounts, record);
    // Account saves push the record without recomputing any totals.
    ctx.push(Accounts, stored);
    return ctx.service().present(Accounts, stored);
}

} // namespace

void registerBalanceWriters(ActionRegistry &registry)
{
    // Each collection gets its own writer.
    registry.setRecordWriter(Task, &writeTask);
    registry.setRecordWriter(Links, &writeLink);
    registry.setRecordWriter(Projects, &writeProject);
    registry.setRecordWriter(Accounts, &writeAccount);
}
