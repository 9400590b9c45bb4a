#pragma once

#include "project_widgets/record_list_frame.h"
#include "utils/global_state.h"

#include <QWidget>

#include <memory>

class ProposalsListModel;
class QDialog;
class QMenu;
class Ripple;
struct ProjectModel;
struct ProposalModel;
struct TasksModel;

// The "Teklif Mektupları" tab of a project's page: the project's proposals, each opening its PDF
// preview when tapped, with a menu to edit or delete it and a button for a new one. The lists
// belong to the page; the tab never changes them: a saved or deleted proposal shows once the
// service's push has reached the page's list, and the pushed proposal's row plays the ring
// highlight once.
class ProjectProposalsWidget : public QWidget
{
    Q_OBJECT
public:
    ProjectProposalsWidget(std::shared_ptr<const ProjectModel> project, RecordList<ProposalModel> &proposals,
                           RecordList<TasksModel> &tasks, QWidget *parent = nullptr);
    ~ProjectProposalsWidget() override;

    // The page's project after a push of it: new forms take its currency.
    void setProject(std::shared_ptr<const ProjectModel> project);

    // The selected row, -1 for none.
    Observable<int> &selectedIndex() { return m_selectedIndex; }

    // Opens the proposal form for a new proposal, or for the proposal of `row`.
    void openAdd();
    void openEdit(int row);
    // Selects the row and shows its proposal's PDF.
    void tap(int row);
    // Asks for confirmation, then deletes the proposal of `row`; returns the dialog.
    QDialog *confirmDelete(int row);
    // The row's menu at `globalPos`; the row is selected while it is open.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

    QListView *listView() const { return m_frame->list(); }
    ProposalsListModel *model() const { return m_model; }
    NoData *noData() const { return m_frame->noData(); }
    QToolButton *addButton() const { return m_frame->addButton(); }
    Ripple *ripple() const { return m_ripple; }

private:
    void retranslate();

    std::shared_ptr<const ProjectModel> m_project;
    RecordList<TasksModel> &m_tasks;
    Observable<int> m_selectedIndex{-1};
    ProposalsListModel *m_model;
    Ripple *m_ripple;
    RecordListFrame *m_frame;
};
