/*
 * Builds the timesheets tab on a `RecordListFrame` with two list models, one over the page's list
 * and one over the state's found entries, and points the list view at one or the other as a search
 * text comes and goes. `ProjectTimesheetsState` holds the search and selection. Any change of its
 * mode or ids, or of either model's rows, leads to `showSelection`, which swaps the header between
 * its normal and selection widgets and repaints the rows. The row delegate reads the mode, the
 * ticks and the open menu's id through callbacks, so each paint sees the current state.
 */
#include "projects/project_timesheets_widget.h"

#include "accounts/ledger_details_dialog.h"
#include "projects/project_timesheets_state.h"
#include "projects/timesheet_row_delegate.h"
#include "projects/timesheets_list_model.h"
#include "records/employee_model.h"
#include "server/request_call.h"
#include "server/server.h"
#include "shell/controls/close_with_opener.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/style/theme.h"
#include "tallet/tallet_edit.h"
#include "tallet/timesheets_delete_dialog.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>

namespace {

QToolButton *headerButton(QWidget *parent)
{
    // Header buttons are flat, take 24-pixel icons and show a pointing cursor.
    auto *button = new QToolButton(parent);
    button->setAutoRaise(true);
    button->setIconSize(QSize(24, 24));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

} // namespace

ProjectTimesheetsWidget::ProjectTimesheetsWidget(RecordObservable<ProjectModel> &project,
                                                 RecordList<LedgerModel> &timesheets, QWidget *parent)
    : QWidget(parent), m_project(project), m_state(new ProjectTimesheetsState(timesheets, this)),
      m_allModel(new TimesheetsListModel(timesheets, this)),
      m_foundModel(new TimesheetsListModel(m_state->found(), this)), m_frame(new RecordListFrame(this))
{
    // The header: the title and the search in normal mode; the select-all box, the count, delete
    // and close in selection mode.
    ListHeaderBar *header = m_frame->header();
    m_frame->addButton()->hide();
    // The select-all box is put first, and the count goes in at index 2 with stretch 1, so it
    // takes the spare width of the row.
    auto *row = qobject_cast<QHBoxLayout *>(header->layout());
    m_selectAll = new QCheckBox(header);
    row->insertWidget(0, m_selectAll);
    m_count = new QLabel(header);
    m_count->setTextFormat(Qt::PlainText);
    m_count->setFont(header->title()->font());
    row->insertWidget(2, m_count, 1);
    m_search =
        new ExpandedSearchBar({[this](const QString &text) { filter(text); }, [this](bool) { filter({}); },
                               [this] {
                                   m_search->field()->clear();
                                   filter({});
                               }},
                              {}, header);
    row->addWidget(m_search);
    m_delete = headerButton(header);
    m_close = headerButton(header);
    row->addWidget(m_delete);
    row->addWidget(m_close);
    connect(m_selectAll, &QCheckBox::clicked, this, [this] { m_state->selectAll(); });
    connect(m_delete, &QToolButton::clicked, this, [this] { deleteSelectedTimesheets(); });
    connect(m_close, &QToolButton::clicked, this, [this] { m_state->cancelSelection(); });

    // The row actions are tap and context menu; the two empty slots leave the frame's other
    // actions unset.
    m_frame->setRows(m_allModel,
                     new TimesheetRowDelegate(
                         {[this] { return m_state->selectionMode().value(); },
                          [this](const QString &id) { return m_state->selectedIds().value().contains(id); },
                          [this] { return m_menuId; }},
                         listView()),
                     QStringLiteral("timesheets"),
                     {[this](int row) { tap(row); },
                      {},
                      {},
                      [this](int row, const QPoint &at) { showContextMenu(row, at); }});
    m_frame->follow(m_foundModel);
    // The filter lets Escape end the selection while the list has focus.
    listView()->installEventFilter(this);
    // The select-all box follows the rows shown.
    for (TimesheetsListModel *model : {m_allModel, m_foundModel}) {
        // Row changes in either model refresh the select-all box and the count, which depend on
        // how many entries are shown.
        for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
            connect(model, signal, this, &ProjectTimesheetsWidget::showSelection);
        connect(model, &QAbstractItemModel::modelReset, this, &ProjectTimesheetsWidget::showSelection);
    }
    m_state->selectionMode().listen(this, [this] { showSelection(); });
    m_state->selectedIds().listen(this, [this] { showSelection(); });
    // A push of the project only repaints the visible rows.
    m_project.listen(this, [this] { listView()->viewport()->update(); });
    // A theme change and a language change both rerun `retranslate`, which rebuilds the coloured
    // icons and ends in `showSelection`.
    connect(&Theme::instance(), &Theme::changed, this, &ProjectTimesheetsWidget::retranslate);
    lang().listen(this, [this] { retranslate(); });

    retranslate();
}

ProjectTimesheetsWidget::~ProjectTimesheetsWidget() = default;

TimesheetsListModel *ProjectTimesheetsWidget::model() const
{
    // The cast holds because `filter` only ever sets one of the two `TimesheetsListModel`s on the
    // view.
    return static_cast<TimesheetsListModel *>(listView()->model());
}

QLabel *ProjectTimesheetsWidget::title() const
{
    return m_frame->header()->title();
}

void ProjectTimesheetsWidget::filter(const QString &text)
{
    m_state->filterTimesheets(text);
    TimesheetsListModel *wanted = m_state->isSearching() ? m_foundModel : m_allModel;
    // The model is swapped only when a search starts or ends; typing within a search keeps the
    // found model in place.
    if (listView()->model() != wanted)
        listView()->setModel(wanted);
    // The shown count has changed, so the select-all state and the empty view are refreshed after
    // the swap.
    showSelection();
    m_frame->showListOrEmpty();
}

QMenu *ProjectTimesheetsWidget::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<LedgerModel> entry = model()->record(row);
    // There is no menu for a row without an entry, or in selection mode; the caller gets null.
    if (!entry || m_state->selectionMode().value())
        return nullptr;
    // While `m_menuId` is set, the delegate tints that row; the `aboutToHide` handler clears it.
    m_menuId = entry->id.toString();
    listView()->viewport()->update();
    // The delete action uses a copy of the id, because `m_menuId` is cleared as soon as the menu
    // hides.
    const QString id = m_menuId;
    QMenu *menu = editDeleteMenu(
        this, [entry] { TalletEdit::open(*entry); }, [this, id] { m_state->startSelectionMode(id); },
        UserPermission::hasPermission(QStringLiteral("accounting_edit_records")),
        UserPermission::hasPermission(QStringLiteral("accounting_delete_records")));
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuId.clear();
        listView()->viewport()->update();
    });
    menu->popup(globalPos);
    return menu;
}

void ProjectTimesheetsWidget::tap(int row)
{
    const std::shared_ptr<LedgerModel> entry = model()->record(row);
    if (!entry)
        return;
    // In selection mode a tap only ticks or unticks the row, and may end the mode.
    if (m_state->selectionMode().value()) {
        m_state->toggleSelection(entry->id.toString());
        return;
    }
    const EmployeeModel *employee = model()->employee(row);
    // A row with no known employee opens the details with a default `EmployeeModel`.
    showLedgerDetailsDialog(*entry, employee ? *employee : EmployeeModel());
}

TimesheetsDeleteDialog *ProjectTimesheetsWidget::deleteSelectedTimesheets()
{
    const QSet<QString> selected = m_state->selectedIds().value();
    // With nothing selected, no dialog opens and the caller gets null.
    if (selected.isEmpty())
        return nullptr;
    TimesheetsDeleteDialog *dialog =
        TimesheetsDeleteDialog::show(int(selected.size()), [this, selected](std::function<void()> done) {
            QJsonArray ids;
            for (const QString &id : selected)
                ids.append(id);
            // The request reports its own failure; either way the selection ends with it.
            whenFinished(server().ledgerArchive.run(
                             this, [] {}, [](const QJsonObject &) {}, {{"ids", ids}}),
                         this, [this, done] {
                             m_state->cancelSelection();
                             done();
                         });
        });
    // The dialog is tied to this widget through `closeWithOpener`.
    closeWithOpener(dialog, this);
    return dialog;
}

void ProjectTimesheetsWidget::showSelection()
{
    const bool selecting = m_state->selectionMode().value();
    const qsizetype selected = m_state->selectedIds().value().size();
    const qsizetype shown = m_state->shown().size();
    m_selectAll->setVisible(selecting);
    m_count->setVisible(selecting);
    m_delete->setVisible(selecting);
    m_close->setVisible(selecting);
    m_frame->header()->title()->setVisible(!selecting);
    m_search->setVisible(!selecting);
    // The box is ticked only when at least one entry is shown and the counts are equal; with 0
    // shown and 0 selected it stays unticked.
    m_selectAll->setChecked(shown > 0 && selected == shown);
    m_delete->setEnabled(selected > 0);
    m_count->setText(Formating().selectedRecords(selected));
    listView()->viewport()->update();
}

bool ProjectTimesheetsWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == listView() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Escape is consumed only in selection mode; otherwise it goes on to the base class.
        if (key == Qt::Key_Escape && m_state->selectionMode().value()) {
            m_state->cancelSelection();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ProjectTimesheetsWidget::retranslate()
{
    const AppLocale locale;
    const ColorScheme &scheme = Theme::scheme();
    m_frame->header()->title()->setText(locale.getLang(QStringLiteral("Talletlar"), QStringLiteral("L431")));
    m_search->field()->setPlaceholderText(
        locale.getLang(QStringLiteral("Personel veya açıklama ara..."), QStringLiteral("L374")));
    const QString selectAll = locale.getLang(QStringLiteral("Tümünü seç"), QStringLiteral("L680"));
    m_selectAll->setToolTip(selectAll);
    m_selectAll->setAccessibleName(selectAll);
    // `frameCheckBox` runs on each theme change, so the box follows the current colours.
    Theme::frameCheckBox(m_selectAll);
    const QString remove = locale.getLang(QStringLiteral("Seçilenleri sil"), QStringLiteral("L681"));
    m_delete->setToolTip(remove);
    m_delete->setAccessibleName(remove);
    // The icons are rebuilt here because their colours come from the current scheme.
    m_delete->setIcon(MaterialIcons::icon(Glyph::Delete, scheme.error, 24));
    const QString close = locale.getLang(QStringLiteral("Seçimi kapat"), QStringLiteral("L682"));
    m_close->setToolTip(close);
    m_close->setAccessibleName(close);
    m_close->setIcon(MaterialIcons::icon(Glyph::Close, scheme.onSurface, 24));
    // Ends by reapplying the visibility and count for the current mode.
    showSelection();
}
