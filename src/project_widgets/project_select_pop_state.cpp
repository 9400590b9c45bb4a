/*
 * Chooses which projects the picker lists: it keeps the assigned ids as a set and computes the
 * list again on each call from the global project list and the current search text.
 */
#include "project_widgets/project_select_pop_state.h"

#include "records/project_model.h"
#include "utils/global_state.h"
#include "utils/name_order.h"
#include "utils/search_text.h"

ProjectSelectPopState::ProjectSelectPopState(const QStringList &assignedProjectIds)
    : m_assigned(assignedProjectIds.cbegin(), assignedProjectIds.cend())
{}

QList<ProjectSelectPopState::Project> ProjectSelectPopState::listedProjects() const
{
    // The search text is folded once per call, not once per project.
    const QString search = SearchText::fold(m_searchText);
    QList<Project> listed;
    for (const auto &project : projectList().value()) {
        // Archived and unnamed projects are left out; the name is matched against the folded
        // search text.
        if (project->archived == true || !project->name || !SearchText::contains(*project->name, search))
            continue;
        // With an assigned set, a project with no id can never match and is left out.
        if (!m_assigned.isEmpty() && (!project->id || !m_assigned.contains(*project->id)))
            continue;
        listed.append(project);
    }
    // The order comes from NameOrder, with the name as the first key and the id (empty when
    // missing) as the second.
    NameOrder::sort(
        listed, [](const Project &project) { return *project->name; },
        [](const Project &project) { return project->id.value_or(QString()); });
    return listed;
}
