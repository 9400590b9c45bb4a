/*
 * Builds a list page once: the subclass's constructor calls build with its setup, state, model and
 * delegate, which assembles the scaffold, wires the list and shows the first rows. The search bar,
 * sort button, export and new buttons and the filter panel are made only off the phone layout; on
 * the phone they stay null, so every later use checks them. After that the state drives the page:
 * each rebuilt signal refills the model through updateRows, switches between list and placeholder
 * and refreshes the filter counts. Changes to the menu id, the ripple or the theme only repaint
 * the list's viewport.
 */
#include "shell/navigator/list_page.h"

#include "shell/controls/excel_button.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/list_page_state.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

// Only the widgets every layout needs are made here; the rest wait for build, since which of them
// exist depends on the device type and the setup.
ListPage::ListPage(QWidget *parent)
    : QWidget(parent), m_ripple(new Ripple(this)), m_title(new QLabel), m_list(new QListView),
      m_noData(new NoData)
{}

void ListPage::build(const Setup &setup, ListPageStateBase &state, QAbstractItemModel *model,
                     QAbstractItemDelegate *delegate)
{
    // The setup is kept so that its title and text functions can be called again on each change of
    // language or filter.
    m_setup = setup;
    m_state = &state;
    m_model = model;
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    m_title->setTextFormat(Qt::PlainText);
    if (deviceType().value() != DeviceType::mobile) {
        m_search = new ExpandedSearchBar({[this](const QString &text) { m_state->search().set(text); },
                                          [this](bool) { m_state->search().set(QString()); },
                                          [this] { m_state->search().set(QString()); }});
        m_sort = new SortMenuButton(m_state->currentSort().value(),
                                    [this](SortOption option) { m_state->updateSortOption(option); });
        auto *gap = new QWidget;
        gap->setFixedWidth(10);
        m_new = new QPushButton;
        m_new->setProperty("variant", "filled");
        m_new->setCursor(Qt::PointingHandCursor);
        // onNew is captured by value, so a click calls the function given to this build.
        connect(m_new, &QPushButton::clicked, this, [onNew = setup.onNew] { onNew(); });
        fields.actions = {m_search, m_sort};
        // An empty onExport leaves m_excel null and the header without an export button.
        if (setup.onExport) {
            m_excel = new ExcelButton;
            connect(m_excel, &QToolButton::clicked, this, [onExport = setup.onExport] { onExport(); });
            fields.actions += m_excel;
        }
        fields.actions += {gap, m_new};
        m_filters = new FilterPanel(setup.filters, setup.filterTitle, m_state->filter());
        fields.rightPanel = m_filters;
        fields.showRightPanel = true;
        fields.rightPanelWidth = 320;
    }

    m_list->setModel(m_model);
    m_list->setItemDelegate(delegate);
    // Reparenting the delegate to the list view deletes it with the list, which is how the page
    // takes ownership of it.
    delegate->setParent(m_list);
    setUpRecordListView(m_list, setup.listName, this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    // The filter lets eventFilter open the current row on Enter or Return.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openRow(index.row()); });
    keepPlaceOnReset(m_list, this);
    // A model that follows its list itself changes its rows without a rebuild of the state.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &ListPage::showListOrEmpty);
    // These model signals only switch between list and placeholder; the filter counts change only
    // through the state's rebuilt signal.
    connect(m_model, &QAbstractItemModel::modelReset, this, &ListPage::showListOrEmpty);
    connect(m_model, &QAbstractItemModel::layoutChanged, this, &ListPage::showListOrEmpty);
    auto *body = new QWidget;
    // The placeholder and the list share one stacked layout, so only one of them shows at a time.
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    fields.body = body;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new DesktopNavigatorView(new AdaptiveScaffold(fields), setup.rootTitle(), {},
                                               m_state->navigator(), this));

    connect(m_state, &ListPageStateBase::rebuilt, this, &ListPage::showRows);
    m_state->filter().listen(this, [this] { m_title->setText(m_setup.filteredTitle()); });
    m_state->highlightedId().listen(this, [this](const QString &id) {
        // An empty id means the last highlight ended; only a non-empty id starts the ripple on
        // that record's row.
        if (!id.isEmpty())
            m_ripple->update(id, true);
    });
    m_state->currentSort().listen(this, [this](SortOption option) {
        if (m_sort)
            m_sort->setCurrent(option);
    });
    // The ripple, the menu mark and the theme change only how rows are painted, so repainting the
    // viewport is enough and the model is left alone.
    connect(m_ripple, &Ripple::repaintRow, m_list->viewport(), qOverload<>(&QWidget::update));
    m_menuId.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, m_list->viewport(), qOverload<>(&QWidget::update));
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showRows();
}

NavigatorMenu *ListPage::filterEntry(const QString &filter) const
{
    return m_filters ? m_filters->tile(filter) : nullptr;
}

QAbstractItemDelegate *ListPage::rowDelegate(int rowHeight, ListPageRowDelegate::PaintRow paint)
{
    return new ListPageRowDelegate(
        *m_ripple, [this] { return m_menuId.value(); }, rowHeight, std::move(paint));
}

QMenu *ListPage::rowMenu(const QString &id)
{
    // The id is set before the menu exists, so the viewport repaint marks the row before the menu
    // pops up.
    m_menuId.set(id);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // aboutToHide clears the mark whether an entry was chosen or the menu was dismissed.
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuId.set(QString()); });
    return menu;
}

void ListPage::showRows()
{
    // updateRows must run before showListOrEmpty, which reads the model's row count; the other way
    // round, the stack would follow the previous rows.
    updateRows();
    showListOrEmpty();
    if (m_filters) {
        m_filters->setCount(QStringLiteral("active"), m_state->activeCount());
        m_filters->setCount(QStringLiteral("inactive"), m_state->passiveCount());
    }
}

void ListPage::showListOrEmpty()
{
    // The cast gives both branches of the conditional one pointer type.
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
}

bool ListPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = m_list->currentIndex().row();
        // With no current row (row -1), the key goes on to the list unhandled.
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openRow(row);
            // Returning true keeps the list from also handling the key.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void ListPage::retranslate()
{
    // The navigator's root title is set again too, since it still holds the old language's text.
    m_state->navigator()->initTitle(m_setup.rootTitle());
    m_title->setText(m_setup.filteredTitle());
    if (m_new)
        m_new->setText(m_setup.newText());
    if (m_filters)
        m_filters->retranslate();
    if (m_sort)
        m_sort->rebuildMenu();
    m_list->viewport()->update();
}
