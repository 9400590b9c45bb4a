#pragma once

#include "project_widgets/record_list_frame.h"
#include "utils/global_state.h"

#include <QWidget>

#include <functional>
#include <memory>

class QMenu;
struct LedgerModel;
struct ProjectModel;

// A money tab of the project page: a header with the title and an add button (any user may add),
// a list of ledger records whose tap shows a record's details, and a row menu to edit or delete a
// record, each entry only with its permission. The list belongs to the page; the tab never changes
// it: a booked, edited or deleted record shows once the service's push has reached the page's list.
class LedgerTabWidget : public QWidget
{
    Q_OBJECT
public:
    ~LedgerTabWidget() override;

    // The page's project after a push of it.
    void setProject(std::shared_ptr<const ProjectModel> project);

    // The row whose menu is open, -1 for none.
    Observable<int> &menuRow() { return m_menuRow; }
    // The record of a row as shown; null outside the list.
    std::shared_ptr<LedgerModel> entry(int row) const { return m_entryAt(row); }

    // Opens the ledger form for a new record of the tab.
    virtual void showAddDialog() = 0;
    // Opens the ledger editor on the record of `row`.
    void editEntry(int row);
    // Asks for confirmation, then archives the record of `row`.
    void archiveEntry(int row);
    // The row's menu at `globalPos`; the row of its record is marked while it is open, and its
    // entries act on that record, wherever its row moves meanwhile.
    QMenu *showContextMenu(int row, const QPoint &globalPos);

    QListView *listView() const { return m_frame->list(); }
    NoData *noData() const { return m_frame->noData(); }
    ListHeaderBar *header() const { return m_frame->header(); }
    QToolButton *addButton() const { return m_frame->addButton(); }

protected:
    explicit LedgerTabWidget(std::shared_ptr<const ProjectModel> project, QWidget *parent = nullptr);

    // Shows `model`'s rows drawn by `delegate`; `entryAt` gives a row's record. Called once by the
    // subclass's constructor, which also calls `retranslate` then.
    void setRows(QAbstractItemModel *model, std::function<std::shared_ptr<LedgerModel>(int row)> entryAt,
                 QAbstractItemDelegate *delegate);
    void retranslate();

    virtual QString headerTitle() const = 0;
    virtual QString addText() const = 0;
    virtual QString deleteTitle() const = 0;
    virtual QString deleteQuestion() const = 0;
    virtual void openEditor(const LedgerModel &entry) = 0;
    // A non-reacting copy of the record's row.
    virtual QWidget *previewRow(std::shared_ptr<const LedgerModel> entry) const = 0;
    // What to do once the service has archived a record; it may run after the tab has gone.
    virtual std::function<void()> afterArchive() const { return {}; }

    std::shared_ptr<const ProjectModel> m_project;

private:
    void tap(int row);
    // Marks the row of the menu's record after the rows have moved.
    void followMenuRow();

    Observable<int> m_menuRow{-1};
    QString m_menuId; // the record of the open menu
    std::function<std::shared_ptr<LedgerModel>(int row)> m_entryAt;
    RecordListFrame *m_frame;
};
