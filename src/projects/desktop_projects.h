#pragma once

#include "shell/navigator/list_page.h"

class DesktopProjectsState;
class ProjectsListModel;

// The projects page of the home frame: the company's projects from the global list that the user
// may see, active or passive, narrowed by a search and in a remembered order, with the export of the
// shown list, a new-project button, a row menu to edit a project or make it passive (active again),
// and a tap that opens the project's page over the list. On the phone layout only the title and the
// active projects show.
class DesktopProjects : public ListPage
{
    Q_OBJECT
public:
    explicit DesktopProjects(QWidget *parent = nullptr);
    ~DesktopProjects() override;

    DesktopProjectsState &state() const { return *m_state; }
    ProjectsListModel *model() const { return m_model; }

    // Opens the project page of `row` over the list.
    void openRow(int row) override;
    // The row's menu at `globalPos`: "Düzenle" and the archive toggle.
    QMenu *showContextMenu(int row, const QPoint &globalPos) override;
    // Writes the shown projects into the "Projeler" workbook.
    void exportShown();

protected:
    void updateRows() override;

private:
    DesktopProjectsState *m_state;
    ProjectsListModel *m_model;
};
