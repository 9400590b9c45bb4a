/*
 * Builds the page that writes one day's entry for several employees at once. The body is a
 * shift-template panel; except on phones, there is also a save row and a right column with two
 * tabbed employee lists. The widget owns a DesktopWriteTalletState: the panel's reports feed it,
 * and every change it signals redraws the page through showState. showState switches each tab
 * between its list, waiting and empty pages and updates the counts, icons and save hint. Theme and
 * language changes restyle and retranslate, and both end in showState. On phones only the panel is
 * built, so the right-column members stay null and every method that touches them is guarded by
 * m_save.
 */
#include "tallet/desktop_write_tallet.h"

#include "records/ledger_model.h"
#include "shell/controls/confirm_button.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/progress_spinner.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/style/material_colors.h"
#include "shell/style/theme.h"
#include "tallet/crew_notes.h"
#include "tallet/desktop_write_tallet_state.h"
#include "tallet/shift_template_list_view.h"
#include "tallet/tallet_employee_delegate.h"
#include "tallet/tallet_employee_model.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Called at construction and again from the language listener, so the navigator title follows the
// current locale.
QString pageTitle()
{
    return AppLocale().getLang(QStringLiteral("Tallet Yaz"), QStringLiteral("L423"));
}

} // namespace

// The state, controller and panel are created in the initializer list, because the scaffold fields
// and the navigator view below need them.
DesktopWriteTallet::DesktopWriteTallet(QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<DesktopWriteTalletState>()),
      m_controller(new DesktopNavigatorController(this)), m_panel(new ShiftTemplateListView)
{
    // On phones the action row and the employee column are never built; later code reaches those
    // widgets only behind the m_save check.
    const bool phone = deviceType().value() == DeviceType::mobile;
    AdaptiveScaffold::Fields fields;
    fields.body = m_panel;
    if (!phone) {
        auto *actions = new QWidget;
        auto *actionRow = new QHBoxLayout(actions);
        actionRow->setContentsMargins(0, 0, 0, 0);
        m_saveHint = new QLabel(actions);
        m_save = new QPushButton(actions);
        m_save->setObjectName(QStringLiteral("talletSave"));
        connect(m_save, &QPushButton::clicked, this, &DesktopWriteTallet::save);
        actionRow->addWidget(m_saveHint);
        actionRow->addWidget(m_save);
        fields.actions = {actions};
        // buildEmployeeColumn fills m_title, m_counts, m_notes, the tabs and both lists. It has to
        // run before restyle and retranslate below, which read them.
        fields.rightPanel = buildEmployeeColumn();
        fields.showRightPanel = true;
        fields.rightPanelWidth = 480;
    }
    m_scaffold = new AdaptiveScaffold(fields);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // The scaffold sits inside the navigator view, which receives the title and the controller;
    // the controller's title is set again on each language change.
    layout->addWidget(new DesktopNavigatorView(m_scaffold, pageTitle(), {}, m_controller, this));

    // The panel state pointer is captured so that each report reads the panel's hour validity at
    // the moment of that report.
    ShiftTemplateListState *panelState = &m_panel->state();
    connect(panelState, &ShiftTemplateListState::reported, this,
            [this, panelState](const LedgerModel &entry, const std::optional<QStringList> &ids) {
                m_state->onReport(entry, ids, panelState->hoursValid());
            });
    // Every change in the state redraws the page through showState, so the widgets keep no
    // selection or load state of their own.
    connect(m_state.get(), &DesktopWriteTalletState::changed, this, &DesktopWriteTallet::showState);
    lang().listen(this, [this] {
        m_controller->initTitle(pageTitle());
        retranslate();
    });
    connect(&Theme::instance(), &Theme::changed, this, &DesktopWriteTallet::restyle);
    // Both restyle and retranslate end in showState, so the page is drawn twice here; restyle also
    // paints the spinners and the empty-page icons.
    restyle();
    retranslate();
}

DesktopWriteTallet::~DesktopWriteTallet() = default;

// Lays out a header (title, selected count, select-all button), then the crew notes, then a tab
// bar over a stack of the two tab pages. Switching tabs moves the stack and calls setTabIndex on
// the state, which clears the selection.
QWidget *DesktopWriteTallet::buildEmployeeColumn()
{
    auto *column = new QWidget;
    auto *layout = new QVBoxLayout(column);
    layout->setContentsMargins(12, 12, 12, 0);
    auto *header = new QHBoxLayout;
    m_title = new QLabel(column);
    QFont titleFont = m_title->font();
    titleFont.setPointSize(16);
    m_title->setFont(titleFont);
    header->addWidget(m_title, 1);
    m_counts = new QWidget(column);
    auto *counts = new QHBoxLayout(m_counts);
    counts->setContentsMargins(0, 0, 0, 0);
    m_count = new QLabel(m_counts);
    m_count->setObjectName(QStringLiteral("selectedCount"));
    QFont countFont = m_count->font();
    countFont.setPointSize(14);
    countFont.setBold(true);
    m_count->setFont(countFont);
    m_selectAll = new QToolButton(m_counts);
    m_selectAll->setObjectName(QStringLiteral("selectAll"));
    m_selectAll->setAutoRaise(true);
    m_selectAll->setIconSize(QSize(28, 28));
    connect(m_selectAll, &QToolButton::clicked, this, [this] { m_state->toggleAllSelections(); });
    counts->addWidget(m_count);
    counts->addWidget(m_selectAll);
    // showState later casts graphicsEffect back to QGraphicsOpacityEffect to dim the counts, so
    // this effect must stay the one installed.
    m_counts->setGraphicsEffect(new QGraphicsOpacityEffect(m_counts));
    header->addWidget(m_counts);
    layout->addLayout(header);
    m_notes = new CrewNotes(column);
    layout->addWidget(m_notes);

    m_tabs = new QTabBar(column);
    m_tabs->setExpanding(true);
    m_tabs->setElideMode(Qt::ElideRight);
    // Tab texts are left empty here. showState sets them and appends each tab's row count once the
    // day is known.
    m_tabs->addTab(QString());
    m_tabs->addTab(QString());
    layout->addWidget(m_tabs);
    m_pages = new QStackedWidget(column);
    // The stack index matches the tab index: 0 holds those not written, 1 those written.
    m_pages->addWidget(buildTab(0));
    m_pages->addWidget(buildTab(1));
    layout->addWidget(m_pages, 1);
    connect(m_tabs, &QTabBar::currentChanged, this, [this](int index) {
        m_pages->setCurrentIndex(index);
        m_state->setTabIndex(index);
    });
    return column;
}

// Each tab is a stack of three pages in an order that showState relies on: 0 the list, 1 loading,
// 2 empty. The tab's list, model, stack, spinner and labels are stored at index tab in the member
// arrays.
QWidget *DesktopWriteTallet::buildTab(int tab)
{
    auto *states = new QStackedWidget;
    m_tabStates[tab] = states;
    auto *list = new QListView(states);
    list->setObjectName(QStringLiteral("talletList%1").arg(tab));
    // A row grows with its lines of chips, which follow the list's width.
    list->setUniformItemSizes(false);
    list->setResizeMode(QListView::Adjust);
    list->setFrameShape(QFrame::NoFrame);
    list->setMouseTracking(true);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    // Rows are as wide as the list: nothing to scroll sideways to.
    list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *delegate = new TalletEmployeeDelegate(list);
    list->setItemDelegate(delegate);
    // The model reads the shared state for this tab; showState calls refresh on it after every
    // change.
    m_models[tab] = new TalletEmployeeModel(*m_state, tab, list);
    list->setModel(m_models[tab]);
    // Changed rows may have more or fewer chips: their heights are measured again.
    connect(m_models[tab], &QAbstractItemModel::dataChanged, delegate,
            [delegate](const QModelIndex &first) { Q_EMIT delegate->sizeHintChanged(first); });
    m_lists[tab] = list;
    // Only a row without a record that day reacts; Space or Enter do the same as a click.
    const auto toggle = [this, tab](const QModelIndex &index) {
        const QString id = index.data(TalletEmployeeModel::IdRole).toString();
        // Rows of tab 1 never toggle; they carry delete buttons added by showDeleteControls
        // instead.
        if (tab == 0 && !m_state->isWritten(id))
            m_state->toggleSelection(id);
    };
    connect(list, &QListView::clicked, this, toggle);
    connect(list, &QListView::activated, this, toggle);
    states->addWidget(list);

    // While the day loads or its load is tried again: a spinner and what the list waits for.
    auto *loading = new QWidget(states);
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addStretch();
    // The colour given here is the scheme at build time; restyle sets it again on each theme
    // change.
    m_spinner[tab] = new ProgressSpinner(36, 3, Theme::scheme().primary, loading);
    loadingLayout->addWidget(m_spinner[tab], 0, Qt::AlignHCenter);
    loadingLayout->addSpacing(10);
    m_wait[tab] = new QLabel(loading);
    m_wait[tab]->setObjectName(QStringLiteral("dayWait%1").arg(tab));
    m_wait[tab]->setWordWrap(true);
    m_wait[tab]->setAlignment(Qt::AlignCenter);
    loadingLayout->addWidget(m_wait[tab]);
    loadingLayout->addStretch();
    states->addWidget(loading);

    auto *empty = new QWidget(states);
    auto *emptyLayout = new QVBoxLayout(empty);
    emptyLayout->addStretch();
    m_emptyIcon[tab] = new QLabel(empty);
    emptyLayout->addWidget(m_emptyIcon[tab], 0, Qt::AlignHCenter);
    emptyLayout->addSpacing(10);
    m_empty[tab] = new QLabel(empty);
    m_empty[tab]->setWordWrap(true);
    m_empty[tab]->setAlignment(Qt::AlignCenter);
    QFont font = m_empty[tab]->font();
    font.setPointSize(12);
    m_empty[tab]->setFont(font);
    emptyLayout->addWidget(m_empty[tab]);
    emptyLayout->addStretch();
    states->addWidget(empty);
    return states;
}

void DesktopWriteTallet::save()
{
    // Without this flush, the record read next would lack the text still in the editor.
    m_panel->state().flushDescription();
    // The description and tags written go into the panel once stored, not before.
    m_state->save(m_panel->state().ledgerRecord(),
                  [this](const QString &description, const QJsonArray &tags) {
                      m_panel->state().adoptSaved(description, tags);
                  });
}

// Redraws the page from the state. The scaffold's loading flag follows the save on every device;
// everything after the m_save check exists only with the right column.
void DesktopWriteTallet::showState()
{
    m_scaffold->setLoading(m_state->isSaving());
    if (!m_save)
        return;
    m_save->setEnabled(m_state->canSave());
    const AppLocale locale;
    // The day's entries are not known while it loads or after its load failed: no counts, the lists
    // wait, and nothing is saved.
    const bool known = m_state->dayKnown() && !m_state->isLoading();
    // A failed load and a first load share the same loading page; only this text tells them apart.
    const QString waitText =
        m_state->dayFailed()
            ? locale.getLang(QStringLiteral("Günün talletleri alınamadı, yeniden deneniyor…"),
                             QStringLiteral("L971"))
            : locale.getLang(QStringLiteral("Günün talletleri yükleniyor…"), QStringLiteral("L970"));
    // Invalid hours take precedence over an unknown day. When neither applies, the hint is empty
    // and its label is hidden.
    const QString hint = !m_state->hoursValid()
                             ? locale.getLang(QStringLiteral("Geçersiz saat bilgisi"), QStringLiteral("L671"))
                         : !known ? locale.getLang(QStringLiteral("Günün talletleri bilinmeden kaydedilemez"),
                                                   QStringLiteral("L972"))
                                  : QString();
    m_saveHint->setText(hint);
    m_saveHint->setVisible(!hint.isEmpty());
    const int selected = m_state->selectedCount();
    m_count->setText(QString::number(selected));
    // The count is compared with every non-archived employee, not only those listed. With 5
    // active: 5 ticked shows a filled circle, 3 an outlined one, 0 an empty radio.
    const bool filled = selected > 0 && selected == m_state->activeCount();
    m_selectAll->setIcon(MaterialIcons::icon(filled         ? Glyph::CheckCircle
                                             : selected > 0 ? Glyph::CheckCircleOutline
                                                            : Glyph::RadioButtonUnchecked,
                                             MaterialColor::Green, 28));
    m_selectAll->setProperty("filled", filled);
    // Select-all is enabled only on the unwritten tab.
    m_selectAll->setEnabled(m_state->tabIndex() != 1);
    static_cast<QGraphicsOpacityEffect *>(m_counts->graphicsEffect())
        ->setOpacity(m_state->everyoneWritten() ? 0.5 : 1.0);
    for (int tab = 0; tab < 2; ++tab) {
        m_models[tab]->refresh();
        // While the day is unknown the page is 1 (loading); with no rows it is 2 (empty);
        // otherwise 0 (list). For example, a known day whose tab 1 has 0 rows shows the empty
        // page.
        const int page = !known ? 1 : m_models[tab]->rowCount() == 0 ? 2 : 0;
        m_tabStates[tab]->setCurrentIndex(page);
        m_wait[tab]->setText(waitText);
    }
    // Runs after refresh, so rows newly added to tab 1 get their delete buttons.
    showDeleteControls();
    m_notes->showNotes(*m_state);
    // A count such as " (4)" is appended only when the day is known; otherwise the tab shows its
    // bare name.
    const auto count = [&](int tab) {
        return known ? QStringLiteral(" (%1)").arg(m_models[tab]->rowCount()) : QString();
    };
    m_tabs->setTabText(0, locale.getLang(QStringLiteral("Tallet Yazılmamış"), QStringLiteral("L426")) +
                              count(0));
    m_tabs->setTabText(1,
                       locale.getLang(QStringLiteral("Tallet Yazılmış"), QStringLiteral("L428")) + count(1));
}

// Puts a confirm button on each row of the written tab; the button archives that employee's first
// record of the day. Rows that already carry a widget are skipped, so repeated calls add no
// duplicates. The button captures the id, not the row.
void DesktopWriteTallet::showDeleteControls()
{
    QListView *list = m_lists[1];
    for (int row = 0; row < m_models[1]->rowCount(); ++row) {
        const QModelIndex index = m_models[1]->index(row);
        if (list->indexWidget(index))
            continue;
        const QString id = index.data(TalletEmployeeModel::IdRole).toString();
        auto *cell = new QWidget;
        auto *cellLayout = new QHBoxLayout(cell);
        cellLayout->setContentsMargins(0, 0, 12, 0);
        cellLayout->addStretch();
        auto *button = new ConfirmButton(
            [this, id] {
                // Records are read when the button is confirmed. If the day no longer holds a
                // record for the id, the list is empty and nothing is deleted.
                const QList<LedgerModel> records = m_state->recordsOf(id);
                if (!records.isEmpty())
                    m_state->deleteTallet({records.first().id.toString()});
            },
            cell);
        button->setObjectName(QStringLiteral("deleteTallet"));
        cellLayout->addWidget(button, 0, Qt::AlignVCenter);
        cell->setAttribute(Qt::WA_TransparentForMouseEvents, false);
        list->setIndexWidget(index, cell);
    }
}

// Reapplies the theme's colours to the save row, the notes, the empty and wait pages and the
// spinners. It returns early on phones, where these widgets do not exist.
void DesktopWriteTallet::restyle()
{
    if (!m_save)
        return;
    const ColorScheme &scheme = Theme::scheme();
    m_saveHint->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.error.name()));
    m_save->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border-radius: 18px; "
                                         "padding: 8px 20px; font-weight: bold; }"
                                         "QPushButton:disabled { background: %3; color: %4; }")
                              .arg(scheme.primary.name(), scheme.onPrimary.name(),
                                   scheme.surfaceContainerHighest.name(), scheme.outline.name()));
    m_notes->restyle();
    for (int tab = 0; tab < 2; ++tab) {
        // The icon is rendered again in the outline colour at 50 px, because a pixmap does not
        // follow a scheme change on its own.
        m_emptyIcon[tab]->setPixmap(MaterialIcons::icon(Glyph::Info, scheme.outline, 50).pixmap(50, 50));
        m_empty[tab]->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outline.name()));
        m_wait[tab]->setStyleSheet(QStringLiteral("color: %1;").arg(scheme.outline.name()));
        m_spinner[tab]->setColor(scheme.primary);
    }
    showState(); // the select-all icon and the rows' colours
}

// Sets the fixed texts only. Texts that depend on the state, such as tab names with counts, the
// hint and the wait text, come from the showState call at the end.
void DesktopWriteTallet::retranslate()
{
    const AppLocale locale;
    if (m_save) {
        m_save->setText(locale.getLang(QStringLiteral("Kaydet"), QStringLiteral("L266")));
        m_title->setText(locale.getLang(QStringLiteral("Personeller"), QStringLiteral("L381")));
        m_empty[0]->setText(locale.getLang(QStringLiteral("Tallet yazılmamış personel bulunmamaktadır."),
                                           QStringLiteral("L427")));
        m_empty[1]->setText(locale.getLang(QStringLiteral("Tallet yazılmış personel bulunmamaktadır."),
                                           QStringLiteral("L429")));
    }
    showState();
}
