/*
 * Reads the service's public versions record and raises hasNewVersion when it names a published
 * latest Windows version different from this build's.
 */
#include "app/version_check.h"

#include "server/server.h"
#include "utils/global_state.h"

#include <QJsonDocument>
#include <QJsonObject>

bool VersionCheck::announcesNewVersion(const QString &reply, const QString &buildVersion)
{
    const QJsonDocument document = QJsonDocument::fromJson(reply.toUtf8());
    const QJsonValue platforms = document.object().value(QStringLiteral("platforms"));
    const QJsonValue windows = platforms.toObject().value(QStringLiteral("windows"));
    const QJsonValue published = windows.toObject().value(QStringLiteral("published"));
    const QJsonValue latest = windows.toObject().value(QStringLiteral("latest_version"));
    // Any difference counts, older or newer; an unparsable reply, a missing key or a wrong type
    // gives false.
    return published.isBool() && published.toBool() && latest.isString() && latest.toString() != buildVersion;
}

void VersionCheck::run(QObject *context, std::function<void()> done)
{
    server().run(context, QStringLiteral("kv.public"),
                 {{QStringLiteral("key"), QStringLiteral("cv_versions")}},
                 [done = std::move(done)](const RunResult &result) {
                     // Cleared first, so a failed request leaves it false, and done still runs.
                     hasNewVersion().set(false);
                     if (const auto text = result.text())
                         hasNewVersion().set(announcesNewVersion(*text, appVersion()));
                     done();
                 });
}
