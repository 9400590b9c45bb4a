/*
 * A base for the ledger tabs: a subclass hands its model, its row-to-record lookup and its
 * delegate to setRows, and fills in the texts, the editor, the preview row and the after-archive
 * step through the virtual methods. The frame shows the rows and sends each tap, delete gesture
 * and context-menu request back here, where the record is looked up through m_entryAt. While a
 * menu is open, m_menuId holds its record's id and m_menuRow holds that record's current row.
 * followMenuRow finds the row again after every insert, remove or reset, and each change of
 * m_menuRow repaints the list so the mark moves with the record.
 */
#include "project_widgets/ledger_tab_widget.h"

#include "accounts/ledger_details_dialog.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "server/lasting_requests.h"
#include "server/server.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/user_permission.h"

#include <QJsonArray>
#include <QListView>
#include <QMenu>
#include <QToolButton>

namespace {

// The permissions are checked each time an action is offered or run, so a change of rights shows
// up at the next menu or delete.
const QString kEditKey = QStringLiteral("accounting_edit_records");
const QString kDeleteKey = QStringLiteral("accounting_delete_records");

} // namespace

LedgerTabWidget::LedgerTabWidget(std::shared_ptr<const ProjectModel> project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_frame(new RecordListFrame(this))
{
    // Adding has no permission check; the subclass's form opens straight away.
    connect(addButton(), &QToolButton::clicked, this, [this] { showAddDialog(); });
    // The delegate draws the marked row from menuRow, so each change of it has to repaint the
    // viewport.
    m_menuRow.listen(this, [this] { listView()->viewport()->update(); });
    // The base constructor does not call retranslate itself, because the title texts come from
    // pure virtuals that cannot be dispatched to the subclass during base construction; theme and
    // language changes call it later.
    connect(&Theme::instance(), &Theme::changed, this, &LedgerTabWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });
}

LedgerTabWidget::~LedgerTabWidget() = default;

void LedgerTabWidget::setRows(QAbstractItemModel *model,
                              std::function<std::shared_ptr<LedgerModel>(int row)> entryAt,
                              QAbstractItemDelegate *delegate)
{
    m_entryAt = std::move(entryAt);
    // The frame gets four handlers: tap, an empty second one, delete (run only when the user holds
    // the delete permission) and context menu.
    m_frame->setRows(model, delegate, objectName(),
                     {[this](int row) { tap(row); },
                      {},
                      [this](int row) {
                          if (UserPermission::hasPermission(kDeleteKey))
                              archiveEntry(row);
                      },
                      [this](int row, const QPoint &at) { showContextMenu(row, at); }});
    // followMenuRow takes no arguments, so it can be connected to both row signals and the reset
    // alike.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &LedgerTabWidget::followMenuRow);
    connect(model, &QAbstractItemModel::modelReset, this, &LedgerTabWidget::followMenuRow);
}

void LedgerTabWidget::setProject(std::shared_ptr<const ProjectModel> project)
{
    m_project = std::move(project);
}

void LedgerTabWidget::editEntry(int row)
{
    if (const std::shared_ptr<LedgerModel> record = entry(row))
        openEditor(*record);
}

void LedgerTabWidget::archiveEntry(int row)
{
    const std::shared_ptr<LedgerModel> record = entry(row);
    if (!record)
        return;
    // Only the request carries the delete: the list's record stays as the service pushed it, so a
    // refused archive leaves nothing marked for the other screens that share it.
    const QString id = record->id.toString();
    // The confirm callback captures only the id and the after-step, not this, so it can still run
    // after the tab has been destroyed.
    DeleteConfirmDialog::show(deleteTitle(), deleteQuestion(), previewRow(record),
                              [id, after = afterArchive()] {
                                  // The request outlives this tab: a balance must follow the archive
                                  // even when the page has been closed meanwhile.
                                  server().ledgerArchive.run(LastingRequests::context(), {},
                                                             [after](const QJsonObject &) {
                                                                 // The default afterArchive returns an empty
                                                                 // function, so it has to be checked before the call.
                                                                 if (after)
                                                                     after();
                                                             },
                                                             {{"ids", QJsonArray{id}}});
                              });
}

QMenu *LedgerTabWidget::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<LedgerModel> record = entry(row);
    // A row with no record gets no menu, and the caller receives null.
    if (!record)
        return nullptr;
    // The menu acts on its record wherever a push or a reload moves its row while it is open.
    const QString id = record->id.toString();
    m_menuId = id;
    // The row is looked up by id when an entry is chosen, so editing or deleting hits the record's
    // row at that moment, not the row it had when the menu opened.
    const auto rowNow = [this, id] { return rowWithId(listView()->model(), id).row(); };
    QMenu *menu = showEditDeleteMenu(
        this, m_menuRow, row, globalPos, [this, rowNow] { editEntry(rowNow()); },
        [this, rowNow] { archiveEntry(rowNow()); }, UserPermission::hasPermission(kEditKey),
        UserPermission::hasPermission(kDeleteKey));
    // Clearing the id stops followMenuRow from moving the mark once the menu has closed.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuId.clear(); });
    return menu;
}

void LedgerTabWidget::followMenuRow()
{
    if (!m_menuId.isEmpty())
        m_menuRow.set(rowWithId(listView()->model(), m_menuId).row());
}

void LedgerTabWidget::tap(int row)
{
    // The details dialog receives a default-built EmployeeModel, not any employee of the record.
    if (const std::shared_ptr<LedgerModel> record = entry(row))
        showLedgerDetailsDialog(*record, EmployeeModel());
}

void LedgerTabWidget::retranslate()
{
    m_frame->setTexts(headerTitle(), addText());
}
