#pragma once

#include <QString>

#include <functional>

class QObject;

// The start's look at the published versions: the service's public record "cv_versions" says per
// platform whether a version is published and which is the latest. A published Windows version
// other than this build's raises `hasNewVersion`.
class VersionCheck
{
public:
    // Whether `reply` (the record's text) announces a published Windows version other than
    // `buildVersion`. Replies of any other form announce nothing.
    static bool announcesNewVersion(const QString &reply, const QString &buildVersion);

    // Asks the service, sets `hasNewVersion` and then calls `done`, also after a failure (which the
    // request has shown). Nothing happens once `context` is gone.
    static void run(QObject *context, std::function<void()> done);
};
