#pragma once

#include "project_widgets/record_list_frame.h"
#include "utils/global_state.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class DeleteConfirmDialog;
class DesktopNavigatorController;
class ProjectContractorAddDialog;
class ProjectContractorsListModel;
class QMenu;
struct ProjectContractorsModel;
struct ProjectModel;

// The project page's "Yükleniciler" tab: the project's live contractor links with the amounts the
// service keeps for each, in the project's currency. A tap opens the link's own page in the page's
// navigator; the header adds a link and a row's menu removes one. The list belongs to the page; the
// tab never changes it: an added or removed link shows once the service's push has reached it.
class ProjectContractorsWidget : public QWidget
{
    Q_OBJECT
public:
    ProjectContractorsWidget(std::shared_ptr<ProjectModel> project,
                             RecordList<ProjectContractorsModel> &links,
                             DesktopNavigatorController *navigator, QWidget *parent = nullptr);
    ~ProjectContractorsWidget() override;

    // The page's project after a push of it: the rows take its currency.
    void setProject(std::shared_ptr<ProjectModel> project);
    // The currency the amounts show in.
    QString currency() const;

    // The row whose menu is open, -1 for none.
    Observable<int> &selectedIndex() { return m_selectedIndex; }

    ProjectContractorAddDialog *showAddContractorDialog();
    // Opens the page of the link of `row`.
    void openLink(int row);
    // Asks for confirmation, then removes the link of `row` from the project.
    DeleteConfirmDialog *archiveContractor(int row);
    // The row's menu at `globalPos`; the row is marked while it is open.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

    QListView *listView() const { return m_frame->list(); }
    ProjectContractorsListModel *model() const { return m_model; }
    NoData *noData() const { return m_frame->noData(); }
    ListHeaderBar *header() const { return m_frame->header(); }
    QToolButton *addButton() const { return m_frame->addButton(); }

private:
    void retranslate();

    std::shared_ptr<ProjectModel> m_project;
    RecordList<ProjectContractorsModel> &m_links;
    QPointer<DesktopNavigatorController> m_navigator;
    Observable<int> m_selectedIndex{-1};
    ProjectContractorsListModel *m_model;
    RecordListFrame *m_frame;
};
