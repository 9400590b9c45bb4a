/*
 * Creates a slash-separated folder path one level at a time, sending each mkdir request from the
 * success callback of the one before it.
 */
#include "documents/folder_path.h"

#include "server/server.h"

#include <QJsonObject>
#include <QStringList>

namespace {

void createLevel(QObject *context, const QStringList &segments, int level)
{
    if (level >= segments.size())
        return;
    // For segments a, b, c at level 2, the parent is "/a/b" and the name is "c"; at level 0 the
    // parent is "/".
    const QString parent = QLatin1Char('/') + segments.mid(0, level).join(QLatin1Char('/'));
    server().fsMkDir.run(
        context, {{QStringLiteral("directory"), parent}, {QStringLiteral("name"), segments.at(level)}}, [] {},
        [context, segments, level](const QJsonObject &) { createLevel(context, segments, level + 1); });
}

} // namespace

void createFolderPath(QObject *context, const QString &path)
{
    createLevel(context, path.split(QLatin1Char('/'), Qt::SkipEmptyParts), 0);
}
