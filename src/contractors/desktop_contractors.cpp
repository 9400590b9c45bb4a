#include "contractors/desktop_contractors.h"

#include "contractors/contractor_activation.h"
#include "contractors/contractor_add.h"
#include "contractors/contractor_list_item.h"
#include "contractors/contractor_row_delegate.h"
#include "contractors/contractors_filter_model.h"
#include "contractors/contractors_list_model.h"
#include "contractors/desktop_contractor_project.h"
#include "contractors/desktop_contractors_state.h"
#include "records/contractor_model.h"
#include "reports/list_workbooks.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/excel_button.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
#include "shell/controls/ripple.h"
#include "shell/controls/sort_menu_button.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/elided_label.h"
#include "shell/navigator/navigate_to_page.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kEngineeringIcon = 0xEA3D; // engineering
constexpr char32_t kPassiveIcon = 0xE7FD;     // person
constexpr char32_t kEditIcon = 0xE3C9;        // edit
constexpr char32_t kActivateIcon = 0xE86C;    // check_circle
constexpr char32_t kArchiveIcon = 0xE149;     // archive

QString rootTitle()
{
    return AppLocale().getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
}

bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}
} // namespace

DesktopContractors::DesktopContractors(QWidget *parent)
    : QWidget(parent), m_state(new DesktopContractorsState(this)), m_source(new ContractorsListModel(this)),
      m_proxy(new ContractorsFilterModel(m_source, m_state->sortManager(), this)), m_ripple(new Ripple(this)),
      m_title(new QLabel), m_list(new QListView), m_noData(new NoData)
{
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    m_title->setTextFormat(Qt::PlainText);
    if (!phoneLayout()) {
        const auto clear = [this](auto...) { m_state->search().set(QString()); };
        m_search = new ExpandedSearchBar(
            {[this](const QString &text) { m_state->search().set(text); }, clear, clear});
        m_sort = new SortMenuButton(m_state->sortOption().value(),
                                    [this](SortOption option) { m_state->updateSortOption(option); });
        m_excel = new ExcelButton;
        connect(m_excel, &QToolButton::clicked, this, &DesktopContractors::exportExcel);
        auto *gap = new QWidget;
        gap->setFixedWidth(10);
        m_new = new QPushButton;
        m_new->setProperty("variant", "filled");
        m_new->setCursor(Qt::PointingHandCursor);
        connect(m_new, &QPushButton::clicked, this, [] { ContractorAdd::open(); });
        fields.actions = {m_search, m_sort, m_excel, gap, m_new};
        fields.rightPanel = buildFilterPanel();
        fields.showRightPanel = true;
        fields.rightPanelWidth = 320;
    }

    m_list->setModel(m_proxy);
    m_list->setItemDelegate(new ContractorRowDelegate(
        *m_ripple, [this] { return m_menuContractor.value(); }, m_list));
    setUpRecordListView(m_list, QStringLiteral("contractors"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    m_list->installEventFilter(this);
    m_list->viewport()->installEventFilter(this);
    m_list->viewport()->setMouseTracking(true);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { openContractor(index.row()); });
    // A reload of the whole global list resets the rows: the list keeps its place.
    connect(m_proxy, &QAbstractItemModel::modelAboutToBeReset, this,
            [this] { m_keptScroll = m_list->verticalScrollBar()->value(); });
    connect(m_proxy, &QAbstractItemModel::modelReset, this, [this] {
        m_list->doItemsLayout();
        m_list->verticalScrollBar()->setValue(m_keptScroll);
    });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_proxy, signal, this, &DesktopContractors::showListOrEmpty);
    connect(m_proxy, &QAbstractItemModel::modelReset, this, &DesktopContractors::showListOrEmpty);
    connect(m_proxy, &QAbstractItemModel::layoutChanged, this, &DesktopContractors::showListOrEmpty);

    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    fields.body = body;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new DesktopNavigatorView(new AdaptiveScaffold(fields), rootTitle(), {}, m_state->navigator(), this));

    // The phone layout shows the active contractors only.
    m_proxy->setFilter(m_state->filter().value());
    m_state->filter().listen(this, [this](const QString &filter) {
        m_proxy->setFilter(filter);
        if (m_activeEntry) {
            m_activeEntry->setSelected(filter == QLatin1String("active"));
            m_passiveEntry->setSelected(filter == QLatin1String("inactive"));
        }
        m_title->setText(m_state->getFilteredTitle());
    });
    m_state->search().listen(this, [this](const QString &text) { m_proxy->setSearch(text); });
    m_state->sortOption().listen(this, [this](SortOption option) {
        m_proxy->resort();
        if (m_sort)
            m_sort->setCurrent(option);
    });
    m_state->highlightedId().listen(this, [this](const QString &id) {
        if (!id.isEmpty())
            m_ripple->update(id, true);
    });
    connect(m_state, &DesktopContractorsState::countsChanged, this, &DesktopContractors::showCounts);
    connect(m_ripple, &Ripple::repaintRow, m_list->viewport(), qOverload<>(&QWidget::update));
    m_menuContractor.listen(this, [this] { m_list->viewport()->update(); });
    connect(&Theme::instance(), &Theme::changed, m_list->viewport(), qOverload<>(&QWidget::update));
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showCounts();
    showListOrEmpty();
}

DesktopContractors::~DesktopContractors() = default;

QWidget *DesktopContractors::buildFilterPanel()
{
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(2);
    const auto entry = [this](const QString &filter, char32_t icon) {
        auto *tile = new NavigatorMenu(m_state->filter().value() == filter,
                                       DesktopContractorsState::filterTitle(filter), QStringLiteral("0"),
                                       std::nullopt, NavigatorMenu::iconLabel(icon),
                                       [this, filter] { m_state->filter().set(filter); });
        tile->setObjectName(filter);
        return tile;
    };
    m_activeEntry = entry(QStringLiteral("active"), kEngineeringIcon);
    m_passiveEntry = entry(QStringLiteral("inactive"), kPassiveIcon);
    column->addWidget(m_activeEntry);
    column->addWidget(m_passiveEntry);
    column->addStretch(1);
    return panel;
}

NavigatorMenu *DesktopContractors::filterEntry(const QString &filter) const
{
    if (filter == QLatin1String("active"))
        return m_activeEntry;
    if (filter == QLatin1String("inactive"))
        return m_passiveEntry;
    return nullptr;
}

void DesktopContractors::showListOrEmpty()
{
    m_stack->setCurrentWidget(m_proxy->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
}

void DesktopContractors::showCounts()
{
    if (m_activeEntry) {
        m_activeEntry->setValue(QString::number(m_state->activeCount()));
        m_passiveEntry->setValue(QString::number(m_state->passiveCount()));
    }
}

void DesktopContractors::openContractor(int row)
{
    const std::shared_ptr<ContractorModel> contractor = m_proxy->contractor(row);
    if (!contractor)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    navigateToPage(this, navigator, new DesktopContractorProject(contractor, navigator),
                   ContractorListItem::title(*contractor));
}

QMenu *DesktopContractors::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<ContractorModel> contractor = m_proxy->contractor(row);
    if (!contractor)
        return nullptr;
    m_menuContractor.set(contractor->id.value_or(QString()));
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [contractor] { ContractorAdd::open(contractor); }, kEditIcon}
        .item(menu);
    const bool archived = contractor->archived.value_or(false);
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Yüklenici Yap"), QStringLiteral("L26"))
                             : l.getLang(QStringLiteral("Pasif Yüklenici Yap"), QStringLiteral("L354")),
                    [contractor] { archivedContractor(contractor); }, archived ? kActivateIcon : kArchiveIcon}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuContractor.set(QString()); });
    menu->popup(globalPos);
    return menu;
}

QFuture<void> DesktopContractors::exportExcel()
{
    QList<ContractorModel> rows;
    for (const std::shared_ptr<ContractorModel> &contractor : m_proxy->shown())
        rows.append(*contractor);
    // Always under the page's own title, whichever filter is on.
    return generateContractorListExcel(rows, rootTitle());
}

bool DesktopContractors::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = m_list->currentIndex().row();
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openContractor(row);
            return true;
        }
    }
    if (watched == m_list->viewport() &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseMove)) {
        // A phone chip opens its number's link in place of the row's page.
        const auto *mouse = static_cast<QMouseEvent *>(event);
        const QPoint pos = mouse->position().toPoint();
        const QModelIndex index = m_list->indexAt(pos);
        const std::shared_ptr<ContractorModel> contractor = m_proxy->contractor(index.row());
        const QString number = contractor
                                   ? ContractorListItem::numberAt(m_list->visualRect(index), *contractor, pos)
                                   : QString();
        if (event->type() == QEvent::MouseMove) {
            m_list->viewport()->setCursor(index.isValid() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        } else if (!number.isEmpty() && mouse->button() == Qt::LeftButton) {
            ContractorListItem::launchUrl(number);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopContractors::retranslate()
{
    m_state->navigator()->initTitle(rootTitle());
    m_title->setText(m_state->getFilteredTitle());
    if (m_new)
        m_new->setText(AppLocale().getLang(QStringLiteral("Yeni Yüklenici"), QStringLiteral("L574")));
    for (NavigatorMenu *tile : {m_activeEntry, m_passiveEntry}) {
        if (!tile)
            continue;
        const QString title = DesktopContractorsState::filterTitle(tile->objectName());
        if (auto *label = tile->findChild<ElidedLabel *>())
            label->setText(title);
        tile->setAccessibleName(title);
    }
    if (m_sort)
        m_sort->rebuildMenu();
    m_list->viewport()->update();
}
