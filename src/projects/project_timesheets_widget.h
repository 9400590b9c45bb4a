#pragma once

#include "project_widgets/record_list_frame.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "utils/global_state.h"

#include <QWidget>

class ExpandedSearchBar;
class ProjectTimesheetsState;
class QCheckBox;
class QLabel;
class QMenu;
class QToolButton;
class TimesheetsDeleteDialog;
class TimesheetsListModel;

// The "Talletlar" tab of the project page: the project's timesheet entries, whoever the employee,
// with hours and amounts in the project's currency. The entries are searched by employee name or
// description; a tap opens an entry's details; the row menu edits an entry or starts the selection,
// whose entries are archived together. The list belongs to the page: archived entries leave once
// the service's push has reached it.
class ProjectTimesheetsWidget : public QWidget
{
    Q_OBJECT
public:
    ProjectTimesheetsWidget(RecordObservable<ProjectModel> &project, RecordList<LedgerModel> &timesheets,
                            QWidget *parent = nullptr);
    ~ProjectTimesheetsWidget() override;

    ProjectTimesheetsState &state() const { return *m_state; }

    // The row's menu at `globalPos` (not in selection mode); the row is tinted while it is open.
    QMenu *showContextMenu(int row, const QPoint &globalPos);
    // A tap: toggles the row in selection mode, else opens the entry's details.
    void tap(int row);
    // Asks for confirmation, then archives the selected entries.
    TimesheetsDeleteDialog *deleteSelectedTimesheets();

    QListView *listView() const { return m_frame->list(); }
    // The model shown now: the page's list, or the entries found while a search text stands.
    TimesheetsListModel *model() const;
    NoData *noData() const { return m_frame->noData(); }
    ExpandedSearchBar *searchBar() const { return m_search; }
    QCheckBox *selectAllBox() const { return m_selectAll; }
    QLabel *selectionText() const { return m_count; }
    QToolButton *deleteButton() const { return m_delete; }
    QToolButton *closeButton() const { return m_close; }
    QLabel *title() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void filter(const QString &text);
    void showSelection();
    void retranslate();

    RecordObservable<ProjectModel> &m_project;
    ProjectTimesheetsState *m_state;
    TimesheetsListModel *m_allModel;
    TimesheetsListModel *m_foundModel;
    QString m_menuId;
    RecordListFrame *m_frame;
    ExpandedSearchBar *m_search;
    QCheckBox *m_selectAll;
    QLabel *m_count;
    QToolButton *m_delete;
    QToolButton *m_close;
};
