#include "projects/desktop_projects_state.h"

#include "shell/navigator/desktop_navigator_controller.h"
#include "utils/app_locale.h"
#include "utils/user_permission.h"

#include <QJsonArray>
#include <QSet>
#include <QTimer>

DesktopProjectsState::DesktopProjectsState(QObject *parent)
    : QObject(parent), m_navigator(new DesktopNavigatorController(this))
{
    // The stored order applies from the first build.
    m_sortManager.loadSortPreference();
    m_currentSort.set(m_sortManager.currentSort());
    for (ObservableBase *source :
         std::initializer_list<ObservableBase *>{&projectList(), &m_filter, &m_search, &m_currentSort})
        connect(source, &ObservableBase::changed, this, &DesktopProjectsState::rebuild);
    projectUpdateItem().listen(this, [this](const std::shared_ptr<ProjectModel> &pushed) {
        if (pushed && pushed->id)
            highlight(*pushed->id);
    });
    rebuild();
}

QString DesktopProjectsState::filterTitle(const QString &filter)
{
    const AppLocale l;
    if (filter == QLatin1String("inactive"))
        return l.getLang(QStringLiteral("Pasif Projeler"), QStringLiteral("L353"));
    return l.getLang(QStringLiteral("Projeler"), QStringLiteral("L413"));
}

QList<std::shared_ptr<ProjectModel>>
DesktopProjectsState::visibleProjects(const QList<std::shared_ptr<ProjectModel>> &all)
{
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

void DesktopProjectsState::updateSortOption(SortOption option)
{
    m_sortManager.setCurrentSort(option);
    m_sortManager.saveSortPreference();
    m_currentSort.set(option);
}

void DesktopProjectsState::rebuild()
{
    const QList<std::shared_ptr<ProjectModel>> &all = projectList().value();
    m_activeCount = m_passiveCount = 0;
    for (const std::shared_ptr<ProjectModel> &project : all) {
        if (project)
            ++(project->archived.value_or(false) ? m_passiveCount : m_activeCount);
    }
    const bool passive = m_filter.value() == QLatin1String("inactive");
    const QString search = m_search.value().toLower();
    QList<std::shared_ptr<ProjectModel>> kept;
    for (const std::shared_ptr<ProjectModel> &project : visibleProjects(all)) {
        if (!project || project->archived.value_or(false) != passive)
            continue;
        // An unnamed project never matches a search.
        if (!search.isEmpty() && !(project->name && project->name->toLower().contains(search)))
            continue;
        kept.append(project);
    }
    m_shown = m_sortManager.sortList(
        kept,
        [](const std::shared_ptr<ProjectModel> &p) {
            return p->createdAt ? QVariant(*p->createdAt) : QVariant();
        },
        [](const std::shared_ptr<ProjectModel> &p) { return p->name.value_or(QString()); });
    Q_EMIT rebuilt();
}

void DesktopProjectsState::highlight(const QString &id)
{
    // Each push plays the highlight again, the same project's included.
    m_highlightedId.setAgain(id);
    QTimer::singleShot(kHighlightMs, this, [this, id] {
        if (m_highlightedId.value() == id)
            m_highlightedId.set(QString());
    });
}
