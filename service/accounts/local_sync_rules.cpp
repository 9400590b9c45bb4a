/*
 * Registers a writer and a read and push policy for the local_sync collection, all keyed on the
 * owner member. The writer reads the addressed record in the transaction and refuses a write to
 * one whose stored owner is not the caller. It then stamps the caller as owner, stores the record,
 * pushes it and returns the presented form. The policy limits reads to records whose owner equals
 * the caller, and pushes to recipients who are that user.
 */
#include "accounts/local_sync_rules.h"

#include "protocol/action_registry.h"
#include "store/record_store.h"
#include "store/record_writer.h"
#include "protocol/request_context.h"
#include "service.h"
#include "protocol/service_error.h"
#include "store/store_scan.h"

namespace {

const QString LocalSync = QStringLiteral("local_sync");
const QString Owner = QStringLiteral("owner");

QJsonValue writeLocalSync(RequestContext &ctx, const QJsonObject &data)
{
    QJsonObject record = data.value("record").toObject();
    const std::optional<RecordAddress> address =
        StoreScan::address(ctx.domain(), record.value("_id").toString());
    if (address && address->collection == LocalSync) {
        const std::optional<QJsonObject> stored = ctx.transaction().getForUpdate(*address);
        // A record not stored yet passes this check, so writing a new _id simply makes it the
        // caller's.
        if (stored && stored->value(Owner).toString() != ctx.userId())
            throw ServiceError(ErrorCode::Forbidden, QStringLiteral("this record belongs to another user"));
    }
    // Owner is set after the check, so any owner sent in the record is overwritten by the caller's
    // id before storing.
    record.insert(Owner, ctx.userId());
    const QJsonObject stored = RecordWriter::store(ctx, LocalSync, record);
    ctx.push(LocalSync, stored);
    return ctx.service().present(LocalSync, stored);
}

} // namespace

void registerLocalSyncRules(ActionRegistry &registry)
{
    registry.setRecordWriter(LocalSync, &writeLocalSync);
    CollectionPolicy policy;
    policy.readScope = [](RequestContext &ctx) -> std::optional<Condition> {
        return Condition::comparison(Owner, Condition::Op::Equal, ctx.userId());
    };
    policy.audience = [](const QJsonObject &record, const PushRecipient &recipient) {
        return record.value(Owner).toString() == recipient.user;
    };
    registry.setPolicy(LocalSync, std::move(policy));
}
