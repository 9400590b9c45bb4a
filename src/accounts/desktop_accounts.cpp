#include "accounts/desktop_accounts.h"

#include "accounts/account_activation.h"
#include "accounts/account_add.h"
#include "accounts/accounts_list_item.h"
#include "accounts/accounts_list_model.h"
#include "accounts/accounts_row_delegate.h"
#include "accounts/desktop_accounts_account.h"
#include "accounts/desktop_accounts_state.h"
#include "records/account_model.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/no_data.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/filter_panel.h"
#include "shell/navigator/navigate_to_page.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace {

constexpr char32_t kCityOutlinedIcon = 0xE7F1; // location_city
constexpr char32_t kCityRoundedIcon = 0xEA40;  // apartment
constexpr char32_t kEditIcon = 0xE3C9;         // edit
constexpr char32_t kActivateIcon = 0xE86C;     // check_circle
constexpr char32_t kArchiveIcon = 0xE149;      // archive

QString rootTitle()
{
    return AppLocale().getLang(QStringLiteral("Muhasebe Hesapları"), QStringLiteral("L321"));
}

bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}

} // namespace

DesktopAccounts::DesktopAccounts(QWidget *parent)
    : QWidget(parent), m_state(new DesktopAccountsState(this)), m_model(new AccountsListModel(this)),
      m_ripple(new Ripple(this)), m_title(new QLabel), m_list(new QListView), m_noData(new NoData)
{
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    m_title->setTextFormat(Qt::PlainText);
    if (!phoneLayout()) {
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
        connect(m_new, &QPushButton::clicked, this, [] { AccountAdd::open(); });
        fields.actions = {m_search, m_sort, gap, m_new};
        m_filters = new FilterPanel(
            {{QStringLiteral("active"), kCityOutlinedIcon}, {QStringLiteral("inactive"), kCityRoundedIcon}},
            &DesktopAccountsState::filterTitle, m_state->filter());
        fields.rightPanel = m_filters;
        fields.showRightPanel = true;
        fields.rightPanelWidth = 320;
    }

    m_list->setModel(m_model);
    m_list->setItemDelegate(new AccountsRowDelegate(
        *m_ripple, [this] { return m_menuRow.value(); }, m_list));
    m_list->setUniformItemSizes(true);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setSelectionMode(QAbstractItemView::NoSelection);
    m_list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    m_list->setContextMenuPolicy(Qt::CustomContextMenu);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAccessibleName(QStringLiteral("accounts"));
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { openAccount(index.row()); });
    connect(m_list, &QListView::customContextMenuRequested, this, [this](const QPoint &pos) {
        QModelIndex index = m_list->indexAt(pos);
        QPoint at = m_list->viewport()->mapToGlobal(pos);
        if (!index.isValid()) {
            // The keyboard's menu key: the menu of the current row, at that row.
            index = m_list->currentIndex();
            at = m_list->viewport()->mapToGlobal(m_list->visualRect(index).center());
        }
        if (index.isValid())
            showContextMenu(index.row(), at);
    });
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    fields.body = body;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new DesktopNavigatorView(new AdaptiveScaffold(fields), rootTitle(), {}, m_state->navigator(), this));

    connect(m_state, &DesktopAccountsState::rebuilt, this, &DesktopAccounts::showRows);
    m_state->filter().listen(this, [this] { m_title->setText(m_state->filteredTitle()); });
    m_state->highlightedId().listen(this, [this](const QString &id) {
        if (!id.isEmpty())
            m_ripple->update(id, true);
    });
    m_state->currentSort().listen(this, [this](SortOption option) {
        if (m_sort)
            m_sort->setCurrent(option);
    });
    connect(m_ripple, &Ripple::repaintRow, m_list->viewport(), qOverload<>(&QWidget::update));
    m_menuRow.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, m_list->viewport(), qOverload<>(&QWidget::update));
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showRows();
}

DesktopAccounts::~DesktopAccounts() = default;

NavigatorMenu *DesktopAccounts::filterEntry(const QString &filter) const
{
    return m_filters ? m_filters->tile(filter) : nullptr;
}

void DesktopAccounts::showRows()
{
    m_model->setRows(m_state->shown());
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
    if (m_filters) {
        m_filters->setCount(QStringLiteral("active"), m_state->activeCount());
        m_filters->setCount(QStringLiteral("inactive"), m_state->passiveCount());
    }
}

void DesktopAccounts::openAccount(int row)
{
    const std::shared_ptr<AccountModel> account = m_model->account(row);
    if (!account)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    navigateToPage(this, navigator, new DesktopAccountsAccount(account, navigator),
                   AccountsListItem::title(*account));
}

QMenu *DesktopAccounts::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<AccountModel> account = m_model->account(row);
    if (!account)
        return nullptr;
    m_menuRow.set(row);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [account] { AccountAdd::open(account); }, kEditIcon}
        .item(menu);
    // The main account cannot be made passive: its toggle takes no room.
    const bool archived = account->archived.value_or(false);
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Hesap Yap"), QStringLiteral("L22"))
                             : l.getLang(QStringLiteral("Pasif Hesap Yap"), QStringLiteral("L348")),
                    [account] { archivedAcoounts(account); }, archived ? kActivateIcon : kArchiveIcon,
                    account->id != QStringLiteral("accounts/main")}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuRow.set(-1); });
    menu->popup(globalPos);
    return menu;
}

bool DesktopAccounts::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = m_list->currentIndex().row();
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openAccount(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopAccounts::retranslate()
{
    m_state->navigator()->initTitle(rootTitle());
    m_title->setText(m_state->filteredTitle());
    if (m_new)
        m_new->setText(AppLocale().getLang(QStringLiteral("Yeni Hesap"), QStringLiteral("L563")));
    if (m_filters)
        m_filters->retranslate();
    if (m_sort)
        m_sort->rebuildMenu();
    m_list->viewport()->update();
}
