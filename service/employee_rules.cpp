/*
 * Gives the employees collection its record writer. writeEmployee stores the record through
 * RecordWriter, then pushes it and returns its presented form. When the write archives an employee
 * who was stored unarchived, it also ends the sessions of every company login whose "user_id" is
 * that employee.
 */
#include "employee_rules.h"

#include "action_registry.h"
#include "record_store.h"
#include "record_writer.h"
#include "request_context.h"
#include "service.h"
#include "store_scan.h"

namespace {

const QString Employees = QStringLiteral("employees");

// Ends the sessions of every login of the company whose "user_id" is employeeId.
void endSessionsOf(RequestContext &ctx, const QString &employeeId)
{
    // Logins are read 500 at a time in seq order. after moves to the last seq seen, so each slice
    // carries on where the previous one ended.
    qint64 after = 0;
    for (;;) {
        const RecordSlice slice =
            ctx.transaction().select(ctx.domain(), QStringLiteral("login"), nullptr, after, 500);
        for (const StoredRecord &login : slice.records) {
            if (login.document.value("user_id").toString() == employeeId)
                ctx.endSessions(ctx.domain(), login.document.value("_key").toString());
            after = login.seq;
        }
        if (!slice.hasMore)
            return;
    }
}

QJsonValue writeEmployee(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonObject sent = data.value("record").toObject();
    const std::optional<RecordAddress> address =
        StoreScan::address(ctx.domain(), sent.value("_id").toString());
    // The earlier state is read only when "_id" addresses a record of employees. A new record has
    // none, so a record created already archived ends no sessions.
    const std::optional<QJsonObject> before =
        address && address->collection == Employees ? ctx.transaction().get(*address) : std::nullopt;
    const QJsonObject stored = RecordWriter::store(ctx, Employees, sent);
    // Only a change from unarchived to archived ends sessions; saving an already archived employee
    // again does not.
    if (before && !before->value("archived").toBool() && stored.value("archived").toBool())
        endSessionsOf(ctx, stored.value("_id").toString());
    ctx.push(Employees, stored);
    return ctx.service().present(Employees, stored);
}

} // namespace

void registerEmployeeRules(ActionRegistry &registry)
{
    registry.setRecordWriter(Employees, &writeEmployee);
}
