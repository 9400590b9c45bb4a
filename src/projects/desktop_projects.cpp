#include "projects/desktop_projects.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_state.h"
#include "projects/project_activation.h"
#include "projects/project_add.h"
#include "projects/project_list_item.h"
#include "projects/projects_list_model.h"
#include "projects/record_row_delegate.h"
#include "records/project_model.h"
#include "reports/list_workbooks.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/expanded_search_bar.h"
#include "shell/controls/material_icons.h"
#include "shell/controls/no_data.h"
#include "shell/controls/record_list_view.h"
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
#include <QToolButton>
#include <QVBoxLayout>

namespace {

constexpr char32_t kCityOutlinedIcon = 0xE7F1; // location_city
constexpr char32_t kCityRoundedIcon = 0xEA40;  // apartment
constexpr char32_t kEditIcon = 0xE3C9;         // edit
constexpr char32_t kActivateIcon = 0xE86C;     // check_circle
constexpr char32_t kArchiveIcon = 0xE149;      // archive
constexpr char32_t kSpreadsheetIcon = 0xF1BE;  // table_view
const QColor kSpreadsheetColour(0x1D, 0x6F, 0x42);

QString rootTitle()
{
    return AppLocale().getLang(QStringLiteral("Projeler"), QStringLiteral("L413"));
}

bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}

} // namespace

DesktopProjects::DesktopProjects(QWidget *parent)
    : QWidget(parent), m_state(new DesktopProjectsState(this)), m_model(new ProjectsListModel(this)),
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
        m_export = new QToolButton;
        m_export->setIcon(MaterialIcons::icon(kSpreadsheetIcon, kSpreadsheetColour, 24));
        m_export->setIconSize(QSize(24, 24));
        m_export->setAutoRaise(true);
        m_export->setCursor(Qt::PointingHandCursor);
        connect(m_export, &QToolButton::clicked, this, &DesktopProjects::exportShown);
        auto *gap = new QWidget;
        gap->setFixedWidth(10);
        m_new = new QPushButton;
        m_new->setProperty("variant", "filled");
        m_new->setCursor(Qt::PointingHandCursor);
        connect(m_new, &QPushButton::clicked, this, [] { ProjectAdd::open(); });
        fields.actions = {m_search, m_sort, m_export, gap, m_new};
        m_filters = new FilterPanel(
            {{QStringLiteral("active"), kCityOutlinedIcon}, {QStringLiteral("inactive"), kCityRoundedIcon}},
            &DesktopProjectsState::filterTitle, m_state->filter());
        fields.rightPanel = m_filters;
        fields.showRightPanel = true;
        fields.rightPanelWidth = 320;
    }

    m_list->setModel(m_model);
    m_list->setItemDelegate(new RecordRowDelegate<ProjectModel>(
        [this](const QModelIndex &index) { return m_model->record(index.row()); },
        [this](QPainter &painter, const QRect &rect, const ProjectModel &project, bool menuOpen) {
            m_ripple->paint(painter, rect, project.id.value_or(QString()));
            ProjectListItem::paint(painter, rect, project,
                                   menuOpen ? ProjectListItem::Background::menuOpen
                                            : ProjectListItem::Background::none);
            // The faint divider under each row.
            QColor line = Theme::scheme().outlineVariant;
            line.setAlphaF(0.1);
            painter.fillRect(QRect(rect.left(), rect.bottom(), rect.width(), 1), line);
        },
        ProjectListItem::kHeight, [this] { return m_menuRow.value(); }, m_list));
    setUpRecordListView(m_list, QStringLiteral("projects"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this,
            [this](const QModelIndex &index) { openProject(index.row()); });
    auto *body = new QWidget;
    m_stack = new QStackedLayout(body);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    fields.body = body;

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(
        new DesktopNavigatorView(new AdaptiveScaffold(fields), rootTitle(), {}, m_state->navigator(), this));

    connect(m_state, &DesktopProjectsState::rebuilt, this, &DesktopProjects::showRows);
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

DesktopProjects::~DesktopProjects() = default;

NavigatorMenu *DesktopProjects::filterEntry(const QString &filter) const
{
    return m_filters ? m_filters->tile(filter) : nullptr;
}

void DesktopProjects::showRows()
{
    m_model->setRows(m_state->shown());
    m_stack->setCurrentWidget(m_model->rowCount() == 0 ? static_cast<QWidget *>(m_noData) : m_list);
    if (m_filters) {
        m_filters->setCount(QStringLiteral("active"), m_state->activeCount());
        m_filters->setCount(QStringLiteral("inactive"), m_state->passiveCount());
    }
}

void DesktopProjects::openProject(int row)
{
    const std::shared_ptr<ProjectModel> project = m_model->record(row);
    if (!project)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    navigateToPage(this, navigator, new DesktopProjectsAccount(project, navigator),
                   ProjectListItem::title(*project));
}

QMenu *DesktopProjects::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<ProjectModel> project = m_model->record(row);
    if (!project)
        return nullptr;
    m_menuRow.set(row);
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [project] { ProjectAdd::open(project); }, kEditIcon}
        .item(menu);
    const bool archived = project->archived.value_or(false);
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Proje Yap"), QStringLiteral("L25"))
                             : l.getLang(QStringLiteral("Pasif Proje Yap"), QStringLiteral("L352")),
                    [project] { toggleProjectArchived(project); }, archived ? kActivateIcon : kArchiveIcon}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_menuRow.set(-1); });
    menu->popup(globalPos);
    return menu;
}

void DesktopProjects::exportShown()
{
    QList<ProjectModel> projects;
    projects.reserve(m_state->shown().size());
    for (const std::shared_ptr<ProjectModel> &project : m_state->shown())
        projects.append(*project);
    generateProjectListExcel(rootTitle(), projects);
}

bool DesktopProjects::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        const int row = m_list->currentIndex().row();
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openProject(row);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopProjects::retranslate()
{
    m_state->navigator()->initTitle(rootTitle());
    m_title->setText(m_state->filteredTitle());
    if (m_new)
        m_new->setText(AppLocale().getLang(QStringLiteral("Yeni Proje"), QStringLiteral("L571")));
    if (m_export) {
        const QString tip = AppLocale().getLang(QStringLiteral("Excel'e Aktar"), QStringLiteral("L661"));
        m_export->setToolTip(tip);
        m_export->setAccessibleName(tip);
    }
    if (m_filters)
        m_filters->retranslate();
    if (m_sort)
        m_sort->rebuildMenu();
    m_list->viewport()->update();
}
