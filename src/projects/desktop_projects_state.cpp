/*
 * Supplies the projects page's titles and the rule for which projects the signed-in user may see.
 * Listing, pushes and ordering come from ListPageState, which the constructor gives the sort key,
 * the project list and its change feed before starting it.
 */
#include "projects/desktop_projects_state.h"

#include "utils/app_locale.h"
#include "utils/user_permission.h"

#include <QJsonArray>
#include <QSet>

DesktopProjectsState::DesktopProjectsState(QObject *parent)
    : ListPageState<ProjectModel>(projectListSortKey, projectList(), projectChanges(), parent)
{
    start();
}

QString DesktopProjectsState::filterTitle(const QString &filter)
{
    const AppLocale l;
    // Any filter other than inactive gets the general title.
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Projeler"), QStringLiteral("L353"));
    return l.getLang(QStringLiteral("Projeler"), QStringLiteral("L413"));
}

QList<std::shared_ptr<ProjectModel>>
DesktopProjectsState::visibleProjects(const QList<std::shared_ptr<ProjectModel>> &all)
{
    // Either permission shows every project; otherwise only projects whose ids appear in the
    // user's projects array stay, and null projects are dropped.
    if (UserPermission::hasPermission(QStringLiteral("admin")) ||
        UserPermission::hasPermission(QStringLiteral("projects")))
        return all;
    QSet<QString> assigned;
    for (const QJsonValue &id : currentUserData().value(QStringLiteral("projects")).toArray())
        assigned.insert(id.toString());
    // An empty assignment limits nothing.
    if (assigned.isEmpty())
        return all;
    QList<std::shared_ptr<ProjectModel>> visible;
    for (const std::shared_ptr<ProjectModel> &project : all) {
        if (project && assigned.contains(project->id.value_or(QString())))
            visible.append(project);
    }
    return visible;
}
