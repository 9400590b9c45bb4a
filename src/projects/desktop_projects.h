#pragma once

#include "utils/observable.h"

#include <QWidget>

class DesktopProjectsState;
class ExpandedSearchBar;
class FilterPanel;
class NavigatorMenu;
class NoData;
class ProjectsListModel;
class QLabel;
class QListView;
class QMenu;
class QPushButton;
class QStackedLayout;
class QToolButton;
class Ripple;
class SortMenuButton;

// The projects page of the home frame: the company's projects from the global list that the user
// may see, active or passive, narrowed by a search and in a remembered order, with the export of the
// shown list, a new-project button, a row menu to edit a project or make it passive (active again),
// and a tap that opens the project's page over the list. On the phone layout only the title and the
// active projects show.
class DesktopProjects : public QWidget
{
    Q_OBJECT
public:
    explicit DesktopProjects(QWidget *parent = nullptr);
    ~DesktopProjects() override;

    DesktopProjectsState &state() const { return *m_state; }
    QListView *listView() const { return m_list; }
    ProjectsListModel *model() const { return m_model; }
    NoData *noData() const { return m_noData; }
    QLabel *titleLabel() const { return m_title; }
    ExpandedSearchBar *searchBar() const { return m_search; }
    SortMenuButton *sortButton() const { return m_sort; }
    QToolButton *exportButton() const { return m_export; }
    QPushButton *newButton() const { return m_new; }
    NavigatorMenu *filterEntry(const QString &filter) const;
    Ripple *ripple() const { return m_ripple; }
    // The row whose menu is open; -1 for none.
    Observable<int> &menuRow() { return m_menuRow; }

    // Opens the project page of `row` over the list.
    void openProject(int row);
    // The row's menu at `globalPos`: "Düzenle" and the archive toggle.
    QMenu *showContextMenu(int row, const QPoint &globalPos);
    // Writes the shown projects into the "Projeler" workbook.
    void exportShown();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showRows();
    void retranslate();

    DesktopProjectsState *m_state;
    ProjectsListModel *m_model;
    Ripple *m_ripple;
    Observable<int> m_menuRow{-1};
    QLabel *m_title;
    ExpandedSearchBar *m_search = nullptr;
    SortMenuButton *m_sort = nullptr;
    QToolButton *m_export = nullptr;
    QPushButton *m_new = nullptr;
    FilterPanel *m_filters = nullptr;
    QStackedLayout *m_stack;
    QListView *m_list;
    NoData *m_noData;
};
