#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

struct ProjectModel;

// What the project picker's dialog lists: the live, named projects of the global list whose
// lower-cased name holds the lower-cased search text, kept to the assigned projects when there are
// any, in the order of their names (NameOrder).
class ProjectSelectPopState
{
public:
    using Project = std::shared_ptr<const ProjectModel>;

    explicit ProjectSelectPopState(const QStringList &assignedProjectIds = {});

    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text) { m_searchText = text; }

    QList<Project> listedProjects() const;

private:
    QSet<QString> m_assigned; // empty: every project
    QString m_searchText;
};
