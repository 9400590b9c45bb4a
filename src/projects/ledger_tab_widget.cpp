/*
 * A ledger tab: a header with an add button above a stack that shows either a no-data placeholder
 * or the list. The caller supplies the model, a row-to-entry function and the delegate through
 * setRows. A click or Enter, Return or Space opens an entry's details, the context menu offers
 * edit and delete, and the Delete key archives. Texts and actions come from members such as
 * headerTitle, addText, openEditor, showAddDialog and afterArchive, and retranslate applies the
 * texts again after a theme or language change.
 */
#include "projects/ledger_tab_widget.h"

#include "accounts/ledger_details_dialog.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "records/project_model.h"
#include "server/server.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/delete_confirm_dialog.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/user_permission.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Glyph code points passed to ContextMenuItem as the icons of the two menu items.
constexpr char32_t kEditIcon = 0xE3C9;   // edit
constexpr char32_t kDeleteIcon = 0xE872; // delete

// The edit key enables the edit item; the delete key enables the delete item and the Delete key.
const QString kEditKey = QStringLiteral("accounting_edit_records");
const QString kDeleteKey = QStringLiteral("accounting_delete_records");

} // namespace

LedgerTabWidget::LedgerTabWidget(std::shared_ptr<const ProjectModel> project, QWidget *parent)
    : QWidget(parent), m_project(std::move(project)), m_header(new ListHeaderBar(this)),
      m_list(new QListView(this)), m_noData(new NoData(this))
{
    connect(m_header->addButton(), &QToolButton::clicked, this, [this] { showAddDialog(); });

    auto *body = new QWidget(this);
    m_stack = new QStackedLayout(body);
    // Added first, the placeholder is the stack's current page until setRows calls
    // showListOrEmpty.
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    // Stretch 1 gives the body all the height the header leaves.
    column->addWidget(body, 1);

    // m_menuRow holds the row whose context menu is open, or -1; the viewport is repainted each
    // time it changes, so the row is redrawn when the menu opens and closes.
    m_menuRow.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, this, &LedgerTabWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });
}

LedgerTabWidget::~LedgerTabWidget() = default;

void LedgerTabWidget::setRows(QAbstractItemModel *model,
                              std::function<std::shared_ptr<LedgerModel>(int row)> entryAt,
                              QAbstractItemDelegate *delegate)
{
    m_model = model;
    m_entryAt = std::move(entryAt);
    m_list->setModel(model);
    m_list->setItemDelegate(delegate);
    setUpRecordListView(m_list, objectName(), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { tap(index.row()); });
    // Inserted, removed and reset rows can change the row count, so each one chooses again between
    // the list and the placeholder.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(model, signal, this, &LedgerTabWidget::showListOrEmpty);
    connect(model, &QAbstractItemModel::modelReset, this, &LedgerTabWidget::showListOrEmpty);
    showListOrEmpty();
}

void LedgerTabWidget::setProject(std::shared_ptr<const ProjectModel> project)
{
    m_project = std::move(project);
}

QToolButton *LedgerTabWidget::addButton() const
{
    return m_header->addButton();
}

void LedgerTabWidget::editEntry(int row)
{
    if (const std::shared_ptr<LedgerModel> record = entry(row))
        openEditor(*record);
}

void LedgerTabWidget::archiveEntry(int row)
{
    const std::shared_ptr<LedgerModel> record = entry(row);
    // A row without an entry does nothing.
    if (!record)
        return;
    // Only the request carries the delete: the list's record stays as the service pushed it, so a
    // refused archive leaves nothing marked for the other screens that share it.
    const QString id = record->id.toString();
    DeleteConfirmDialog::show(deleteTitle(), deleteQuestion(), previewRow(record),
                              [id, after = afterArchive()] {
                                  // The request outlives this tab: a balance must follow the archive
                                  // even when the page has been closed meanwhile.
                                  server().ledgerArchive.run(QCoreApplication::instance(), {},
                                                             [after](const QJsonObject &) {
                                                                 // afterArchive may be empty, so it is called only
                                                                 // when set.
                                                                 if (after)
                                                                     after();
                                                             },
                                                             {{"ids", QJsonArray{id}}});
                              });
}

QMenu *LedgerTabWidget::showContextMenu(int row, const QPoint &globalPos)
{
    // Returns null and shows nothing for a row without an entry.
    if (!entry(row))
        return nullptr;
    m_menuRow.set(row);
    auto *menu = new QMenu(this);
    // The menu deletes itself once closed, so each right-click builds a fresh one.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale locale;
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, row] { editEntry(row); }, kEditIcon, UserPermission::hasPermission(kEditKey)}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, row] { archiveEntry(row); }, kDeleteIcon,
                    UserPermission::hasPermission(kDeleteKey)}
        .item(menu);
    // Closing the menu clears the marked row.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuRow.set(-1); });
    menu->popup(globalPos);
    return menu;
}

void LedgerTabWidget::tap(int row)
{
    if (const std::shared_ptr<LedgerModel> record = entry(row))
        showLedgerDetailsDialog(*record, EmployeeModel());
}

void LedgerTabWidget::showListOrEmpty()
{
    // A null model counts as empty and keeps the placeholder.
    m_stack->setCurrentWidget(m_model && m_model->rowCount() > 0 ? static_cast<QWidget *>(m_list) : m_noData);
}

bool LedgerTabWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int row = m_list->currentIndex().row();
        const int key = static_cast<QKeyEvent *>(event)->key();
        // A key acts only when the list has a current row; handled keys are consumed.
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
            tap(row);
            return true;
        }
        // Without the delete permission the Delete key passes on to the base filter.
        if (row >= 0 && key == Qt::Key_Delete && UserPermission::hasPermission(kDeleteKey)) {
            archiveEntry(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void LedgerTabWidget::retranslate()
{
    m_header->title()->setText(headerTitle());
    m_header->setAddText(addText());
    // Repainting lets the rows pick up the new language or theme.
    m_list->viewport()->update();
}
