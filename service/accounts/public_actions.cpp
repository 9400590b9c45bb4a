/*
 * Serves one public record, "cv_versions", read from a JSON file in the data folder on every
 * request.
 */
#include "accounts/public_actions.h"

#include "protocol/action_registry.h"
#include "protocol/request_context.h"
#include "service.h"
#include "protocol/service_error.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>

namespace {

// "cv_versions" is read from cv_versions.json in the data folder, where the operator publishes
// the released versions ({"platforms": {"windows": {"published": …, "latest_version": …}}}).
QJsonValue readPublicRecord(RequestContext &ctx, const QJsonObject &data)
{
    // Any other key, including a missing one, is answered NotFound.
    const QString key = data.value("key").toString();
    if (key != u"cv_versions")
        throw ServiceError(ErrorCode::NotFound, QStringLiteral("no such public record"));
    QFile file(QDir(ctx.service().config().dataDir).filePath(key + QStringLiteral(".json")));
    // A file that cannot be opened gives an empty platforms object rather than an error.
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject{{"platforms", QJsonObject()}};
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    // Text that does not parse to a JSON object, including invalid JSON, gives an internal error.
    if (!doc.isObject())
        throw ServiceError(ErrorCode::Internal, QStringLiteral("the published versions cannot be read"));
    return doc.object();
}

} // namespace

void registerPublicActions(ActionRegistry &registry)
{
    registry.addAction(QStringLiteral("kv.public"), &readPublicRecord, Access::Public, ReplyShape::Plain,
                       Effect::Reads);
}
