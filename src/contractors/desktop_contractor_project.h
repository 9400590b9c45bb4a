#pragma once

#include <QWidget>

#include <memory>

class AwaitingServiceNote;
class ContractorProfileWidget;
class DesktopContractorProjectState;
class DesktopNavigatorController;
class ListHeaderBar;
class NoData;
class ProgressSpinner;
class ProjectLinksModel;
class QListView;
class QLabel;
class QMenu;
class QStackedLayout;
struct ContractorModel;

// The page of one contractor: the contractor's profile on the left and, in the middle, the
// contractor's links to projects with what was paid, what is due and the balance of each. A row opens
// the link's page on the same navigator; its menu removes the link; "Proje Ekle" links the contractor
// to another project. On the phone layout only the list shows.
class DesktopContractorProject : public QWidget
{
    Q_OBJECT
public:
    DesktopContractorProject(std::shared_ptr<const ContractorModel> contractor,
                             DesktopNavigatorController *navigator, QWidget *parent = nullptr);
    ~DesktopContractorProject() override;

    DesktopContractorProjectState &state() const { return *m_state; }
    // Null on the phone layout.
    ContractorProfileWidget *profile() const { return m_profile; }
    ListHeaderBar *header() const { return m_header; }
    QListView *listView() const { return m_list; }
    ProjectLinksModel *model() const { return m_model; }
    NoData *noData() const { return m_noData; }
    // Shown instead of the rows and of `NoData` until a load of the links has answered.
    AwaitingServiceNote *awaitingNote() const { return m_awaiting; }
    ProgressSpinner *spinner() const { return m_spinner; }

    // Opens the page of the link of `row` on the navigator.
    void openLink(int row);
    // The row's menu at `globalPos`, with its one entry "Sil".
    QMenu *showContextMenu(int row, const QPoint &globalPos);
    void showAddDialog();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void showListOrEmpty();
    void retranslate();

    std::unique_ptr<DesktopContractorProjectState> m_state;
    DesktopNavigatorController *m_navigator;
    ContractorProfileWidget *m_profile = nullptr;
    QLabel *m_title;
    ListHeaderBar *m_header;
    ProjectLinksModel *m_model;
    QStackedLayout *m_stack;
    ProgressSpinner *m_spinner;
    QListView *m_list;
    NoData *m_noData;
    AwaitingServiceNote *m_awaiting;
};
