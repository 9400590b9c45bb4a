/*
 * Registers the writer for "settings" records: a caller that is not a manager is refused with
 * Forbidden, a record lacking "_id" is stored as "settings/company", and the stored record is
 * pushed on the context and returned as the service presents it.
 */
#include "accounts/settings_rules.h"

#include "protocol/action_registry.h"
#include "accounts/login_rules.h"
#include "store/record_writer.h"
#include "protocol/request_context.h"
#include "service.h"
#include "protocol/service_error.h"

namespace {

const QString Settings = QStringLiteral("settings");

QJsonValue writeSettings(RequestContext &ctx, const QJsonObject &data)
{
    if (!callerIsManager(ctx))
        throw ServiceError(ErrorCode::Forbidden, QStringLiteral("only a manager may change the settings"));
    QJsonObject record = data.value("record").toObject();
    if (!record.contains("_id"))
        record.insert("_id", QStringLiteral("settings/company"));
    const QJsonObject stored = RecordWriter::store(ctx, Settings, record);
    ctx.push(Settings, stored);
    return ctx.service().present(Settings, stored);
}

} // namespace

void registerSettingsRules(ActionRegistry &registry)
{
    registry.setRecordWriter(Settings, &writeSettings);
}
