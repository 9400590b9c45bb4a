/*
 * Stores employee records through RecordWriter and, when a write archives an employee that was
 * active, ends the sessions of each login tied to it before pushing the record and returning its
 * presented form.
 */
#include "accounts/employee_rules.h"

#include "accounts/account_directory.h"
#include "protocol/action_registry.h"
#include "store/record_store.h"
#include "store/record_writer.h"
#include "protocol/request_context.h"
#include "service.h"
#include "store/store_scan.h"

namespace {

const QString Employees = QStringLiteral("employees");

QJsonValue writeEmployee(RequestContext &ctx, const QJsonObject &data)
{
    const QJsonObject sent = data.value("record").toObject();
    const std::optional<RecordAddress> address =
        StoreScan::address(ctx.domain(), sent.value("_id").toString());
    // The record is read for update before the write, and only when the _id names an employees
    // record in the caller's domain; a new record has no earlier version and ends no sessions.
    const std::optional<QJsonObject> before =
        address && address->collection == Employees ? ctx.transaction().getForUpdate(*address) : std::nullopt;
    const QJsonObject stored = RecordWriter::store(ctx, Employees, sent);
    if (before && !before->value("archived").toBool() && stored.value("archived").toBool())
        for (const QString &key : AccountDirectory::loginsOfEmployee(ctx.transaction(), ctx.domain(),
                                                                     stored.value("_id").toString()))
            ctx.endSessions(ctx.domain(), key);
    ctx.push(Employees, stored);
    return ctx.service().present(Employees, stored);
}

} // namespace

void registerEmployeeRules(ActionRegistry &registry)
{
    registry.setRecordWriter(Employees, &writeEmployee);
}
