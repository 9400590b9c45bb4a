#pragma once

#include "project_widgets/record_list_frame.h"
#include "utils/global_state.h"

#include <QWidget>

#include <memory>

class QMenu;
class Ripple;
class TasksListModel;
struct ContractorModel;
struct ProjectContractorsModel;
struct ProjectModel;
struct TasksModel;

// The "Yapılacaklar" panel: the work items of a project, or of one contractor's link with a project
// (contractor mode, when both the contractor and the link are given), with add, edit and delete.
// The list belongs to the page; the panel never changes it: a saved or deleted item shows once the
// service's push has reached the page's list. The row of an item the service has just pushed plays
// the ring highlight once.
class TasksWidget : public QWidget
{
    Q_OBJECT
public:
    TasksWidget(std::shared_ptr<const ProjectModel> project, RecordList<TasksModel> &tasks,
                std::shared_ptr<const ContractorModel> contractor = {},
                std::shared_ptr<const ProjectContractorsModel> projectContractor = {},
                QWidget *parent = nullptr);
    ~TasksWidget() override;

    // The page's project after a push of it: the rows take its currency.
    void setProject(std::shared_ptr<const ProjectModel> project);
    bool isContractorMode() const;

    // The selected row, -1 for none.
    Observable<int> &selectedIndex() { return m_selectedIndex; }

    // Opens the work-item form for a new item, or for the item of `row`.
    void openAdd();
    void openEdit(int row);
    // Asks for confirmation, then deletes the item of `row`.
    void confirmDelete(int row);
    // The row's menu at `globalPos`; the row is selected while it is open.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

    QListView *listView() const { return m_frame->list(); }
    TasksListModel *model() const { return m_model; }
    NoData *noData() const { return m_frame->noData(); }
    QToolButton *addButton() const { return m_frame->addButton(); }
    Ripple *ripple() const { return m_ripple; }

private:
    void tap(int row);
    void retranslate();
    QString currency() const;

    std::shared_ptr<const ProjectModel> m_project;
    std::shared_ptr<const ContractorModel> m_contractor;
    std::shared_ptr<const ProjectContractorsModel> m_projectContractor;
    Observable<int> m_selectedIndex{-1};
    TasksListModel *m_model;
    Ripple *m_ripple;
    RecordListFrame *m_frame;
};
