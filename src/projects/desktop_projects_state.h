#pragma once

#include "records/project_model.h"
#include "utils/global_state.h"
#include "utils/sort_manager.h"

#include <QObject>

class DesktopNavigatorController;

// What the projects page shows: the filter ("active" or "inactive"), the search text, the sort order
// (kept under "project_list_sort"), the projects of the last rebuild that the user may see, the
// counts over every project of the company, and the project highlighted for 800 ms after its push.
// The page rebuilds whenever the global project list or one of these values changes.
class DesktopProjectsState : public QObject
{
    Q_OBJECT
public:
    static constexpr int kHighlightMs = 800;

    explicit DesktopProjectsState(QObject *parent = nullptr);

    static QString filterTitle(const QString &filter);
    // The projects of `all` that the signed-in user may see.
    static QList<std::shared_ptr<ProjectModel>>
    visibleProjects(const QList<std::shared_ptr<ProjectModel>> &all);

    DesktopNavigatorController *navigator() const { return m_navigator; }
    Observable<QString> &filter() { return m_filter; }
    Observable<QString> &search() { return m_search; }
    Observable<QString> &highlightedId() { return m_highlightedId; }
    Observable<SortOption> &currentSort() { return m_currentSort; }
    // Sets the order and stores it.
    void updateSortOption(SortOption option);

    QString filteredTitle() const { return filterTitle(m_filter.value()); }
    const QList<std::shared_ptr<ProjectModel>> &shown() const { return m_shown; }
    int activeCount() const { return m_activeCount; }
    int passiveCount() const { return m_passiveCount; }

Q_SIGNALS:
    // The shown list and the counts were worked out anew.
    void rebuilt();

private:
    void rebuild();
    void highlight(const QString &id);

    DesktopNavigatorController *m_navigator;
    Observable<QString> m_filter{QStringLiteral("active")};
    Observable<QString> m_search;
    Observable<QString> m_highlightedId;
    SortManager<std::shared_ptr<ProjectModel>> m_sortManager{SortOption::nameAsc, projectListSortKey};
    Observable<SortOption> m_currentSort{SortOption::nameAsc};
    QList<std::shared_ptr<ProjectModel>> m_shown;
    int m_activeCount = 0;
    int m_passiveCount = 0;
};
