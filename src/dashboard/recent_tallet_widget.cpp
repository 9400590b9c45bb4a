/*
 * Builds the recent entries card: a title row, a selection row, a list drawn by
 * RecentTalletDelegate over RecentEntriesModel, and a totals row. RecentTalletWidgetState holds
 * the data and the selection; the widget listens to its observables and routes changes into
 * syncMode, which swaps the title and selection rows, and syncArea, which picks the list page and
 * fills the totals. Row gestures feed back into the state through onTapped and showContextMenu.
 * The state must exist before the model built from it, and every widget before the first sync and
 * load.
 */
#include "dashboard/recent_tallet_widget.h"

#include "accounts/ledger_details_dialog.h"
#include "dashboard/archive_tallet_dialog.h"
#include "dashboard/card_title.h"
#include "dashboard/day_navigator.h"
#include "dashboard/recent_entries_model.h"
#include "dashboard/recent_list_area.h"
#include "dashboard/recent_tallet_delegate.h"
#include "dashboard/recent_tallet_widget_state.h"
#include "dashboard/recent_title_row.h"
#include "dashboard/row_gestures.h"
#include "records/employee_model.h"
#include "records/ledger_model.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "tallet/tallet_edit.h"
#include "utils/app_locale.h"
#include "utils/formating.h"
#include "utils/glyphs.h"
#include "utils/user_permission.h"

#include <QCheckBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Permission keys, checked when the menu is built and again before the editor opens.
const QString kEditKey = QStringLiteral("accounting_edit_records");
const QString kDeleteKey = QStringLiteral("accounting_delete_records");

QToolButton *recentSelectionButton(const QString &name, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setObjectName(name);
    button->setAutoRaise(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setIconSize(QSize(22, 22));
    return button;
}

// `value` picks the bold 15 px style of a total, otherwise the 12 px caption shown above it.
QLabel *totalLabel(const QString &name, bool value, Qt::Alignment align, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(align);
    QFont font = label->font();
    font.setPixelSize(value ? 15 : 12);
    font.setBold(value);
    label->setFont(font);
    return label;
}

} // namespace

// m_state is declared before m_model in the class, so it is built first and can be handed to the
// model.
RecentTalletWidget::RecentTalletWidget(QWidget *parent)
    : QWidget(parent), m_state(new RecentTalletWidgetState(this)),
      m_model(new RecentEntriesModel(*m_state, true, this))
{
    setObjectName(QStringLiteral("recentTallet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->setSpacing(8);
    column->addWidget(buildTitleRow());
    column->addWidget(buildSelectionRow());
    m_area = new RecentListArea(buildListPage(), this, AwaitingServiceNote::Awaited::records);
    column->addWidget(m_area, 1);

    // Selection mode and the selected ids both change what the selection row and the delegate
    // show, so both go through syncMode.
    m_state->isSelectionMode.listen(this, [this] { syncMode(); });
    m_state->selectedIds.listen(this, [this] { syncMode(); });
    // Only a repaint is needed: the delegate reads menuEntryId itself to tint the row whose menu
    // is open.
    m_state->menuEntryId.listen(this, [this] { m_list->viewport()->update(); });
    m_state->isLoading.listen(this, [this] { syncArea(); });
    m_state->entries.listen(this, [this] { syncArea(); });
    m_state->searchText.listen(this, [this] { syncArea(); });
    // Keeps the navigator in step when the date is changed through the state rather than through
    // the navigator.
    m_state->selectedDate.listen(this, [this](const QDateTime &date) { m_navigator->setDate(date); });
    // Colours and texts are built from the current scheme and language, so both signals rerun
    // applyTexts.
    connect(&Theme::instance(), &Theme::changed, this, &RecentTalletWidget::applyTexts);
    lang().listen(this, [this] { applyTexts(); });
    applyTexts();
    syncMode();
    syncArea();
    // Loading comes last so the listeners above are in place when entries arrive.
    m_state->load();
}

RecentTalletWidget::~RecentTalletWidget() = default;

QWidget *RecentTalletWidget::buildTitleRow()
{
    // The title text is given as a function, so it can be read again in the current language
    // rather than fixed now.
    m_title = new CardTitle(
        Glyph::Work, MaterialColor::Blue,
        [] { return AppLocale().getLang(QStringLiteral("Son Talletlar"), QStringLiteral("L477")); }, this);
    m_search = new ExpandedSearchBar(
        {[this](const QString &text) { m_state->setSearch(text); }, {}, {}},
        AppLocale().getLang(QStringLiteral("Tallet Ara..."), QStringLiteral("L420")), this);
    m_navigator = new DayNavigator(
        m_state->selectedDate.value(), [this](const QDateTime &date) { m_state->selectDate(date); }, this);
    m_titleRow = new RecentTitleRow(m_title, m_search, m_navigator, this);
    m_titleRow->setObjectName(QStringLiteral("titleRow"));
    return m_titleRow;
}

QWidget *RecentTalletWidget::buildSelectionRow()
{
    m_selectionRow = new QWidget(this);
    m_selectionRow->setObjectName(QStringLiteral("selectionRow"));
    m_selectAll = new QCheckBox(m_selectionRow);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    // clicked has already toggled the box by itself; after selectAll has run, syncMode sets it to
    // what allShownSelected says.
    connect(m_selectAll, &QCheckBox::clicked, this, [this] {
        m_state->selectAll();
        syncMode();
    });
    m_count = new QLabel(m_selectionRow);
    m_count->setObjectName(QStringLiteral("selectionCount"));
    m_count->setTextFormat(Qt::PlainText);
    QFont countFont = m_count->font();
    countFont.setPixelSize(15);
    countFont.setBold(true);
    m_count->setFont(countFont);
    m_delete = recentSelectionButton(QStringLiteral("deleteSelected"), m_selectionRow);
    connect(m_delete, &QToolButton::clicked, this, &RecentTalletWidget::deleteSelectedItems);
    m_cancel = recentSelectionButton(QStringLiteral("cancelSelection"), m_selectionRow);
    // Hiding this row again is left to the listeners on the state's observables.
    connect(m_cancel, &QToolButton::clicked, this, [this] { m_state->cancelSelection(); });
    auto *row = new QHBoxLayout(m_selectionRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(m_selectAll);
    row->addWidget(m_count);
    row->addStretch(1);
    row->addWidget(m_delete);
    row->addWidget(m_cancel);
    return m_selectionRow;
}

QWidget *RecentTalletWidget::buildListPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("listPage"));
    m_list = new QListView(page);
    m_list->setObjectName(QStringLiteral("talletList"));
    m_list->setFrameShape(QFrame::NoFrame);
    // Every row has the delegate's fixed height, so uniform sizes spare the view from measuring
    // each row.
    m_list->setUniformItemSizes(true);
    // Selection lives in the state's selectedIds, not in the view, so the view's own selection is
    // off.
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setModel(m_model);
    // The delegate gets the state so that it can read the selection and the open menu while
    // painting.
    m_list->setItemDelegate(new RecentTalletDelegate(*m_state, m_list));
    auto *gestures = new RowGestures(m_list);
    connect(gestures, &RowGestures::tapped, this,
            [this](const QModelIndex &index) { onTapped(index.row()); });
    // The model may give a null entry for the row; showContextMenu then shows nothing.
    connect(gestures, &RowGestures::menuRequested, this, [this](const QModelIndex &index, const QPoint &at) {
        showContextMenu(at, m_model->entry(index.row()));
    });

    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_list, 1);
    // The totals sit under the list, outside its scroll area, so they stay in view while the rows
    // scroll.
    column->addWidget(buildTotalsRow());
    return page;
}

QWidget *RecentTalletWidget::buildTotalsRow()
{
    m_totals = new QWidget(this);
    m_totals->setObjectName(QStringLiteral("totalsRow"));
    m_divider = new QFrame(m_totals);
    m_divider->setFrameShape(QFrame::HLine);
    m_divider->setFrameShadow(QFrame::Plain);
    m_totalHoursLabel = totalLabel(QStringLiteral("totalHoursLabel"), false, Qt::AlignLeft, m_totals);
    m_totalHours = totalLabel(QStringLiteral("totalHours"), true, Qt::AlignLeft, m_totals);
    m_totalAmountLabel = totalLabel(QStringLiteral("totalAmountLabel"), false, Qt::AlignRight, m_totals);
    m_totalAmount = totalLabel(QStringLiteral("totalAmount"), true, Qt::AlignRight, m_totals);
    auto *grid = new QGridLayout;
    grid->setContentsMargins(4, 6, 4, 0);
    grid->setVerticalSpacing(2);
    grid->addWidget(m_totalHoursLabel, 0, 0);
    grid->addWidget(m_totalHours, 1, 0);
    grid->addWidget(m_totalAmountLabel, 0, 1);
    grid->addWidget(m_totalAmount, 1, 1);
    auto *column = new QVBoxLayout(m_totals);
    column->setContentsMargins(0, 4, 0, 0);
    column->setSpacing(4);
    column->addWidget(m_divider);
    column->addLayout(grid);
    return m_totals;
}

QMenu *RecentTalletWidget::showContextMenu(const QPoint &globalPos, const std::shared_ptr<LedgerModel> &entry)
{
    // Returns null, without a menu, for a missing entry or in selection mode.
    if (!entry || m_state->isSelectionMode.value())
        return nullptr;
    // Only one menu is kept open; m_menu is a QPointer, so it is already null once a closed menu
    // has deleted itself through WA_DeleteOnClose.
    if (m_menu)
        m_menu->close();
    const AppLocale locale;
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("talletMenu"));
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const QString id = entry->id.toString();
    ContextMenuItem{locale.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [this, entry] { openTalletEdit(*entry); }, Glyph::Edit,
                    UserPermission::hasPermission(kEditKey)}
        .item(menu);
    ContextMenuItem{locale.getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [this, id] { m_state->startSelectionMode(id); }, Glyph::Delete,
                    UserPermission::hasPermission(kDeleteKey)}
        .item(menu);
    // Clearing menuEntryId when the menu hides removes the row's tint, whether an action or a
    // dismissal closed it.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_state->menuEntryId.set(QString()); });
    // Set before popup so the row is tinted as soon as the menu appears.
    m_state->menuEntryId.set(id);
    m_menu = menu;
    // popup returns at once, so the menu is returned while it is still open.
    menu->popup(globalPos);
    return menu;
}

ArchiveTalletDialog *RecentTalletWidget::deleteSelectedItems()
{
    // With nothing selected, no dialog is opened and null is returned.
    if (m_state->selectedIds.value().isEmpty())
        return nullptr;
    // The dialog may outlive this widget and its state; the QPointer lets the callback then just
    // close the dialog instead of touching a deleted state.
    QPointer<RecentTalletWidgetState> state(m_state);
    return ArchiveTalletDialog::show(int(m_state->selectedIds.value().size()),
                                     [state](std::function<void()> close) {
                                         if (state)
                                             state->archiveSelected(close);
                                         else
                                             close();
                                     });
}

void RecentTalletWidget::onTapped(int row)
{
    const std::shared_ptr<LedgerModel> entry = m_model->entry(row);
    const std::shared_ptr<EmployeeModel> employee = m_model->employee(row);
    // Rows lacking either the entry or its employee are ignored.
    if (!entry || !employee)
        return;
    if (m_state->isSelectionMode.value())
        m_state->toggleSelection(entry->id.toString());
    else
        showLedgerDetailsDialog(*entry, *employee);
}

void RecentTalletWidget::openTalletEdit(const LedgerModel &entry)
{
    // The permission is checked again when the action runs, not only when the menu was built.
    if (UserPermission::hasPermission(kEditKey))
        TalletEdit::open(entry);
}

void RecentTalletWidget::syncMode()
{
    const bool selecting = m_state->isSelectionMode.value();
    // The selection row takes the title row's place, and the totals are hidden while selecting.
    m_titleRow->setVisible(!selecting);
    m_selectionRow->setVisible(selecting);
    m_totals->setVisible(!selecting);
    const qsizetype count = m_state->selectedIds.value().size();
    m_selectAll->setChecked(m_state->allShownSelected());
    m_count->setText(Formating().selectedRecords(count));
    // Deleting is disabled while no id is selected.
    m_delete->setEnabled(count > 0);
    m_list->viewport()->update();
}

void RecentTalletWidget::syncArea()
{
    // The area chooses its page from loading, waiting for the service and whether any entry passes
    // the search.
    m_area->showFor(m_state->isLoading.value(), m_state->isAwaitingService.value(),
                    !m_state->filteredEntries().isEmpty());
    const Formating format;
    // Totals cover all of the day's entries, not only those passing the search.
    m_totalHours->setText(format.formatHoursToDaysAndHours(m_state->totalWorkHours()));
    // The first entry's currency on top, each other currency of the day on a line of its own.
    m_totalAmount->setText(format.moneyLines(m_state->totalAmount(), m_state->totalCurrency()).join(u'\n'));
    // Search changes arrive here and change which rows are shown, so the select-all box is
    // rechecked too.
    m_selectAll->setChecked(m_state->allShownSelected());
}

void RecentTalletWidget::applyTexts()
{
    const AppLocale locale;
    const ColorScheme &scheme = Theme::scheme();
    m_search->field()->setPlaceholderText(
        locale.getLang(QStringLiteral("Tallet Ara..."), QStringLiteral("L420")));
    m_totalHoursLabel->setText(
        locale.getLang(QStringLiteral("Toplam Çalışma Saati"), QStringLiteral("L519")));
    m_totalAmountLabel->setText(
        locale.getLang(QStringLiteral("Toplam Tallet Tutarı"), QStringLiteral("L517")));
    const QString grey = QStringLiteral("color: %1;").arg(scheme.onSurfaceVariant.name());
    m_totalHoursLabel->setStyleSheet(grey);
    m_totalAmountLabel->setStyleSheet(grey);
    m_divider->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outlineVariant.name()));
    // Icons are drawn in the current scheme's colours, so they are redrawn on each theme change.
    m_delete->setIcon(MaterialIcons::icon(Glyph::Delete, scheme.error, 22));
    m_cancel->setIcon(MaterialIcons::icon(Glyph::Close, scheme.onSurface, 22));
    Theme::frameCheckBox(m_selectAll);
    // Ends with both syncs so the texts built by Formating are set again after a language or theme
    // change.
    syncMode();
    syncArea();
}
