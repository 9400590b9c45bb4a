#pragma once

#include "records/project_model.h"
#include "shell/navigator/list_page_state.h"

// What the projects page shows: the projects the user may see, active or passive, narrowed by the
// search, in the order kept under "project_list_sort"; the counts cover every project of the company.
class DesktopProjectsState : public ListPageState<ProjectModel>
{
    Q_OBJECT
public:
    explicit DesktopProjectsState(QObject *parent = nullptr);

    static QString filterTitle(const QString &filter);
    // The projects of `all` that the signed-in user may see.
    static Records visibleProjects(const Records &all);

    QString filteredTitle() const { return filterTitle(m_filter.value()); }

protected:
    Records visible(const Records &listed) const override { return visibleProjects(listed); }
};
