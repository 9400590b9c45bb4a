#include "employees/desktop_employees.h"

#include "employees/desktop_employees_account.h"
#include "employees/desktop_employees_state.h"
#include "employees/employee_activation.h"
#include "employees/employee_add.h"
#include "employees/employee_day_dots.h"
#include "employees/employee_list_item.h"
#include "employees/employee_row_swipe.h"
#include "employees/employees_list_model.h"
#include "employees/employees_row_delegate.h"
#include "records/employee_model.h"
#include "reports/list_workbooks.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/excel_button.h"
#include "shell/controls/expanded_search_bar.h"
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
#include "tallet/tallet_add.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/user_permission.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kPeopleIcon = 0xE7FB;   // people
constexpr char32_t kPassiveIcon = 0xE7FE;  // person_add_disabled
constexpr char32_t kEditIcon = 0xE3C9;     // edit
constexpr char32_t kActivateIcon = 0xE86C; // check_circle
constexpr char32_t kArchiveIcon = 0xE149;  // archive

QString rootTitle()
{
    return AppLocale().getLang(QStringLiteral("Personeller"), QStringLiteral("L381"));
}

bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}
} // namespace

DesktopEmployees::DesktopEmployees(QWidget *parent)
    : QWidget(parent), m_state(new DesktopEmployeesState(this)), m_ripple(new Ripple(this)),
      m_title(new QLabel), m_list(new QListView), m_noData(new NoData)
{
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    m_title->setTextFormat(Qt::PlainText);
    if (!phoneLayout()) {
        m_search = new ExpandedSearchBar({[this](const QString &text) { m_state->searchText().set(text); },
                                          [this](bool) { m_state->searchText().set(QString()); },
                                          [this] { m_state->searchText().set(QString()); }});
        m_sort = new SortMenuButton(m_state->sortOption().value(),
                                    [this](SortOption option) { m_state->updateSortOption(option); });
        m_excel = new ExcelButton;
        connect(m_excel, &QToolButton::clicked, this, &DesktopEmployees::exportRows);
        auto *gap = new QWidget;
        gap->setFixedWidth(10);
        m_new = new QPushButton;
        m_new->setProperty("variant", "filled");
        m_new->setCursor(Qt::PointingHandCursor);
        connect(m_new, &QPushButton::clicked, this, [] { EmployeeAdd::open(); });
        fields.actions = {m_search, m_sort, m_excel, gap, m_new};
        fields.rightPanel = buildFilterPanel();
        fields.showRightPanel = true;
        fields.rightPanelWidth = 320;
    }

    m_list->setModel(m_state->model());
    setUpRecordListView(m_list, QStringLiteral("employees"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    m_list->setItemDelegate(new EmployeesRowDelegate(
        *m_ripple, {[this] { return menuEmployeeId(); }, [this] { return m_swipe->openKey().value(); }},
        m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->installEventFilter(this);
    m_swipe = new EmployeeRowSwipe(
        m_list, [] { return UserPermission::isPermitted(); },
        [](std::shared_ptr<const EmployeeModel> employee) { TalletAdd::open(std::move(employee)); }, this);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { openAccount(index.row()); });
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    fields.body = body;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new DesktopNavigatorView(new AdaptiveScaffold(fields), rootTitle(), {}, m_state->navigator(), this));

    EmployeesListModel *rows = m_state->model();
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(rows, signal, this, &DesktopEmployees::showRowsOrPlaceholder);
    connect(m_state, &DesktopEmployeesState::countsChanged, this, &DesktopEmployees::showCounts);
    m_state->filter().listen(this, [this](const QString &filter) {
        if (m_activeEntry) {
            m_activeEntry->setSelected(filter == QLatin1String("active"));
            m_passiveEntry->setSelected(filter == QLatin1String("inactive"));
        }
        m_title->setText(m_state->filteredTitle());
    });
    m_state->sortOption().listen(this, [this](SortOption option) {
        if (m_sort)
            m_sort->setCurrent(option);
    });
    // A pushed employee plays its row's highlight while the page shows.
    employeeUpdateItem().listen(this, [this](const std::shared_ptr<EmployeeModel> &pushed) {
        if (pushed && pushed->id && isVisible())
            m_state->highlight(*pushed->id);
    });
    connect(m_state, &DesktopEmployeesState::highlightChanged, this,
            [this](const QString &id) { m_ripple->update(id, m_state->isHighlighted(id)); });
    connect(m_ripple, &Ripple::repaintRow, m_list->viewport(), qOverload<>(&QWidget::update));
    connect(&Theme::instance(), &Theme::changed, m_list->viewport(), qOverload<>(&QWidget::update));
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    showCounts();
    showRowsOrPlaceholder();
}

DesktopEmployees::~DesktopEmployees() = default;

EmployeesListModel *DesktopEmployees::model() const
{
    return m_state->model();
}

QString DesktopEmployees::menuEmployeeId() const
{
    return m_menuEmployee ? m_menuEmployee->id.value_or(QString()) : QString();
}

QWidget *DesktopEmployees::buildFilterPanel()
{
    auto *panel = new QWidget;
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(2);
    const auto entry = [this](const QString &filter, char32_t icon) {
        auto *tile =
            new NavigatorMenu(m_state->filter().value() == filter, DesktopEmployeesState::filterTitle(filter),
                              QStringLiteral("0"), std::nullopt, NavigatorMenu::iconLabel(icon),
                              [this, filter] { m_state->filter().set(filter); });
        tile->setObjectName(filter);
        return tile;
    };
    m_activeEntry = entry(QStringLiteral("active"), kPeopleIcon);
    m_passiveEntry = entry(QStringLiteral("inactive"), kPassiveIcon);
    column->addWidget(m_activeEntry);
    column->addWidget(m_passiveEntry);
    column->addStretch(1);
    return panel;
}

NavigatorMenu *DesktopEmployees::filterEntry(const QString &filter) const
{
    if (filter == QLatin1String("active"))
        return m_activeEntry;
    if (filter == QLatin1String("inactive"))
        return m_passiveEntry;
    return nullptr;
}

void DesktopEmployees::showCounts()
{
    if (!m_activeEntry)
        return;
    m_activeEntry->setValue(QString::number(m_state->activeCount()));
    m_passiveEntry->setValue(QString::number(m_state->passiveCount()));
}

void DesktopEmployees::showRowsOrPlaceholder()
{
    m_stack->setCurrentWidget(model()->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
}

void DesktopEmployees::exportRows()
{
    // The title stays "Personeller" whatever the filter; an empty list writes nothing.
    generateEmployeeListExcel(rootTitle(), m_state->shownEmployees());
}

void DesktopEmployees::openAccount(int row)
{
    const std::shared_ptr<EmployeeModel> employee = model()->employee(row);
    if (!employee)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    navigateToPage(this, navigator, new DesktopEmployeesAccount(employee),
                   EmployeeListItem::title(*employee));
}

QMenu *DesktopEmployees::showContextMenu(int row, const QPoint &globalPos)
{
    // The menu acts on the employee of this moment, whatever the list does meanwhile.
    const std::shared_ptr<const EmployeeModel> employee = model()->employee(row);
    if (!employee)
        return nullptr;
    const std::array<bool, 3> days =
        model()->dayDots().getLastThreeDaysTallet(employee->id.value_or(QString()));
    m_menuEmployee = employee;
    m_list->viewport()->update();
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [employee] { EmployeeAdd::open(employee); }, kEditIcon}
        .item(menu);
    const bool archived = employee->archived;
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Personel Yap"), QStringLiteral("L24"))
                             : l.getLang(QStringLiteral("Pasif Personel Yap"), QStringLiteral("L350")),
                    [employee, days] { archivedEmployee(employee, days); },
                    archived ? kActivateIcon : kArchiveIcon}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] {
        m_menuEmployee.reset();
        m_list->viewport()->update();
    });
    menu->popup(globalPos);
    return menu;
}

bool DesktopEmployees::eventFilter(QObject *watched, QEvent *event)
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

void DesktopEmployees::retranslate()
{
    m_state->navigator()->initTitle(rootTitle());
    m_title->setText(m_state->filteredTitle());
    if (m_new)
        m_new->setText(AppLocale().getLang(QStringLiteral("Yeni Personel"), QStringLiteral("L570")));
    for (NavigatorMenu *tile : {m_activeEntry, m_passiveEntry}) {
        if (!tile)
            continue;
        const QString title = DesktopEmployeesState::filterTitle(tile->objectName());
        if (auto *label = tile->findChild<ElidedLabel *>())
            label->setText(title);
        tile->setAccessibleName(title);
    }
    if (m_sort)
        m_sort->rebuildMenu();
    m_list->viewport()->update();
}
