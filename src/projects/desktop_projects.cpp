/*
 * Builds the projects list page on `ListPage`. The constructor fills a `Setup` with titles, the
 * new-project action, the active and inactive filters and the export action, then hands it to
 * `build` with the state, the model and a row painter. `updateRows` copies the state's shown
 * projects into the model. `openRow` opens a project page through the navigator, the row menu
 * offers edit and the archive toggle, and `exportShown` writes the shown projects into a workbook.
 */
#include "projects/desktop_projects.h"

#include "projects/desktop_projects_account.h"
#include "projects/desktop_projects_state.h"
#include "projects/project_activation.h"
#include "projects/project_add.h"
#include "projects/project_list_item.h"
#include "projects/projects_list_model.h"
#include "records/project_model.h"
#include "reports/list_workbooks.h"
#include "shell/controls/context_menu_item.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigate_to_record_page.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QMenu>

namespace {

QString rootTitle()
{
    // The title is looked up on each call, so it follows the current language.
    return AppLocale().getLang(QStringLiteral("Projeler"), QStringLiteral("L413"));
}

} // namespace

DesktopProjects::DesktopProjects(QWidget *parent)
    : ListPage(parent), m_state(new DesktopProjectsState(this)), m_model(new ProjectsListModel(this))
{
    Setup setup;
    setup.listName = QStringLiteral("projects");
    // Titles are passed as functions, so each is evaluated when it is shown, not once here.
    setup.rootTitle = rootTitle;
    setup.filteredTitle = [this] { return m_state->filteredTitle(); };
    setup.newText = [] { return AppLocale().getLang(QStringLiteral("Yeni Proje"), QStringLiteral("L571")); };
    setup.onNew = [] { ProjectAdd::open(); };
    setup.filters = {{QStringLiteral("active"), Glyph::LocationCity},
                     {QStringLiteral("inactive"), Glyph::Apartment}};
    setup.filterTitle = &DesktopProjectsState::filterTitle;
    setup.onExport = [this] { exportShown(); };
    build(setup, *m_state, m_model,
          rowDelegate(ProjectListItem::kHeight,
                      [this](QPainter &painter, const QRect &rect, const QModelIndex &index,
                             ListRowPaint::Background background) {
                          // A row with no project paints nothing.
                          if (const std::shared_ptr<ProjectModel> project = m_model->record(index.row()))
                              ProjectListItem::paint(painter, rect, *project, background);
                      }));
}

DesktopProjects::~DesktopProjects() = default;

void DesktopProjects::updateRows()
{
    // The model's rows always mirror the state's shown list.
    m_model->setRows(m_state->shown());
}

void DesktopProjects::openRow(int row)
{
    const std::shared_ptr<ProjectModel> project = m_model->record(row);
    if (!project)
        return;
    DesktopNavigatorController *navigator = m_state->navigator();
    // The account page is created here and handed over with the project push stream and the row
    // title function.
    navigateToRecordPage(this, navigator, new DesktopProjectsAccount(project, navigator), *project,
                         projectChanges(), &ProjectListItem::title);
}

QMenu *DesktopProjects::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<ProjectModel> project = m_model->record(row);
    if (!project)
        return nullptr;
    // The menu is keyed by the project's id; a missing id becomes the empty string.
    QMenu *menu = rowMenu(project->id.value_or(QString()));
    const AppLocale l;
    ContextMenuItem{l.getLang(QStringLiteral("Düzenle"), QStringLiteral("L134")),
                    [project] { ProjectAdd::open(project); }, Glyph::Edit}
        .item(menu);
    // An unset archived flag counts as active, and the label and glyph of the toggle follow it.
    const bool archived = project->archived.value_or(false);
    ContextMenuItem{archived ? l.getLang(QStringLiteral("Aktif Proje Yap"), QStringLiteral("L25"))
                             : l.getLang(QStringLiteral("Pasif Proje Yap"), QStringLiteral("L352")),
                    [project] { toggleProjectArchived(project); },
                    archived ? Glyph::CheckCircle : Glyph::Archive}
        .item(menu);
    // The menu opens without blocking and is returned to the caller.
    menu->popup(globalPos);
    return menu;
}

void DesktopProjects::exportShown()
{
    QList<ProjectModel> projects;
    // The projects are copied by value, because the workbook generator takes a list of values.
    projects.reserve(m_state->shown().size());
    for (const std::shared_ptr<ProjectModel> &project : m_state->shown())
        projects.append(*project);
    generateProjectListExcel(rootTitle(), projects);
}
