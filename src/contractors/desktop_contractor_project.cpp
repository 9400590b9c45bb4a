/*
 * Builds one contractor's project-links page. The state object loads the links and follows pushes,
 * and `ProjectLinksModel` shows them in a list. A stacked layout switches between a spinner, the
 * empty note, the list and the awaiting note. The constructor subscribes to the state's
 * observables before calling `start`, so each change of loading, answer or rows re-picks the shown
 * page or repaints the list. Clicking a row, or pressing Enter on it, opens the link's page
 * through the navigator. The row menu or the Delete key archives the link, and the header's add
 * button opens the add dialog on the same state.
 */
#include "contractors/desktop_contractor_project.h"

#include "contractors/contractor_profile_widget.h"
#include "contractors/desktop_contractor_project_state.h"
#include "contractors/desktop_project_contractor_account.h"
#include "contractors/project_link_add_dialog.h"
#include "contractors/project_link_list_item.h"
#include "contractors/project_link_removal.h"
#include "contractors/project_link_row_delegate.h"
#include "contractors/project_links_model.h"
#include "records/contractor_model.h"
#include "records/project_contractors_model.h"
#include "records/project_model.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/context_menu_item.h"
#include "shell/controls/list_header_bar.h"
#include "shell/controls/no_data.h"
#include "shell/controls/progress_spinner.h"
#include "shell/controls/record_list_view.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/navigate_to_record_page.h"
#include "shell/style/theme.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QStackedLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

QString pageTitle()
{
    return AppLocale().getLang(QStringLiteral("Projeler"), QStringLiteral("L413"));
}

std::shared_ptr<ContractorModel> contractorOf(const ProjectContractorsModel &link)
{
    // The link's contractor is looked up in the global list; contractors without an id are
    // skipped, so they never match.
    for (const std::shared_ptr<ContractorModel> &contractor : contractorList().value()) {
        if (contractor && contractor->id && contractor->id == link.contractorId)
            return contractor;
    }
    // An unknown contractor becomes a fresh empty one, so the link page is always given a non-null
    // contractor.
    return std::make_shared<ContractorModel>();
}

} // namespace

DesktopContractorProject::DesktopContractorProject(std::shared_ptr<const ContractorModel> contractor,
                                                   DesktopNavigatorController *navigator, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<DesktopContractorProjectState>(std::move(contractor))),
      m_navigator(navigator), m_title(new QLabel), m_header(new ListHeaderBar),
      m_model(new ProjectLinksModel(m_state->links(), this)),
      m_spinner(new ProgressSpinner(40, 4, Theme::scheme().primary)), m_list(new QListView),
      m_noData(new NoData),
      m_awaiting(new AwaitingServiceNote(nullptr, AwaitingServiceNote::Awaited::records))
{
    // The title never takes rich text, so any markup in the text shows as typed.
    m_title->setTextFormat(Qt::PlainText);
    connect(m_header->addButton(), &QToolButton::clicked, this, &DesktopContractorProject::showAddDialog);

    m_list->setModel(m_model);
    m_list->setItemDelegate(
        new ProjectLinkRowDelegate([this] { return m_state->menuRow().value(); }, m_list));
    setUpRecordListView(m_list, QStringLiteral("project links"), this,
                        [this](int row, const QPoint &at) { showContextMenu(row, at); });
    // The filter catches Enter and Delete on the list; see `eventFilter`.
    m_list->installEventFilter(this);
    connect(m_list, &QListView::clicked, this, [this](const QModelIndex &index) { openLink(index.row()); });

    auto *stackHolder = new QWidget;
    m_stack = new QStackedLayout(stackHolder);
    auto *spinnerHolder = new QWidget;
    auto *spinnerLayout = new QVBoxLayout(spinnerHolder);
    spinnerLayout->addWidget(m_spinner, 0, Qt::AlignCenter);
    // The order matters: index 0 is the spinner holder, which `showListOrEmpty` fetches with
    // `widget(0)`.
    m_stack->addWidget(spinnerHolder);
    m_stack->addWidget(m_noData);
    m_stack->addWidget(m_list);
    m_stack->addWidget(m_awaiting);

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_header);
    column->addWidget(stackHolder, 1);

    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    fields.body = body;
    // The profile panel exists only off the phone layout; otherwise `m_profile` stays null, hence
    // the null checks below.
    if (deviceType().value() != DeviceType::mobile) {
        m_profile = new ContractorProfileWidget(m_state->contractor().value());
        fields.leftPanel = m_profile;
        fields.showLeftPanel = true;
        fields.leftPanelWidth = 300;
        fields.rightPanelWidth = 320;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new AdaptiveScaffold(fields, this));

    // Inserts, removals and resets can turn an empty list into a filled one and back, so each
    // re-picks the shown page.
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved})
        connect(m_model, signal, this, &DesktopContractorProject::showListOrEmpty);
    connect(m_model, &QAbstractItemModel::modelReset, this, &DesktopContractorProject::showListOrEmpty);
    m_state->loading().listen(this, [this] { showListOrEmpty(); });
    m_state->answered().listen(this, [this] { showListOrEmpty(); });
    // Repaints so the row highlighted for the open menu follows `menuRow`.
    m_state->menuRow().listen(this, [this] { m_list->viewport()->update(); });
    // A pushed change of the contractor refreshes the profile in contractor mode, with no project
    // and no link.
    m_state->contractor().listen(this, [this](const std::shared_ptr<const ContractorModel> &contractor) {
        if (m_profile)
            m_profile->setValues(contractor, {}, {});
    });
    // The rows show the projects as the global list holds them.
    projectList().listen(this, [this] { m_list->viewport()->update(); });
    // A theme change also goes through `retranslate`, whose last step repaints the list.
    connect(&Theme::instance(), &Theme::changed, this, &DesktopContractorProject::retranslate);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    m_state->start();
    // Picks the first page at once, whatever the listeners have already done during `start`.
    showListOrEmpty();
}

DesktopContractorProject::~DesktopContractorProject() = default;

void DesktopContractorProject::showListOrEmpty()
{
    // Priority order: loading shows the spinner; not yet answered shows the awaiting note; an
    // empty answer shows `NoData`; otherwise the list. For example, after a failed first load,
    // loading is false and answered is false, so the awaiting note shows.
    QWidget *shown = m_list;
    if (m_state->loading().value())
        shown = m_stack->widget(0);
    else if (!m_state->answered().value())
        shown = m_awaiting;
    else if (m_model->rowCount() == 0)
        shown = m_noData;
    m_stack->setCurrentWidget(shown);
}

void DesktopContractorProject::openLink(int row)
{
    const std::shared_ptr<ProjectContractorsModel> link = m_model->record(row);
    if (!link)
        return;
    const auto project = DesktopContractorProjectState::projectOf(*link);
    // The link page takes the project as this page shows it; an unknown project is an empty one.
    auto shown =
        project->id ? std::const_pointer_cast<ProjectModel>(project) : std::make_shared<ProjectModel>();
    navigateToRecordPage(this, m_navigator,
                         new DesktopProjectContractorAccount(shown, link, contractorOf(*link)), *project,
                         projectChanges(), &ProjectLinkListItem::title);
}

QMenu *DesktopContractorProject::showContextMenu(int row, const QPoint &globalPos)
{
    const std::shared_ptr<ProjectContractorsModel> link = m_model->record(row);
    if (!link)
        return nullptr;
    // The row is marked before the menu opens so it paints highlighted while the menu shows;
    // `aboutToHide` clears it with -1.
    m_state->menuRow().set(row);
    auto *menu = new QMenu(this);
    // The menu deletes itself when closed, so the returned pointer must not be used after that.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    ContextMenuItem{AppLocale().getLang(QStringLiteral("Sil"), QStringLiteral("L474")),
                    [link] { archiveProjectLink(link); }, Glyph::Delete}
        .item(menu);
    connect(menu, &QMenu::aboutToHide, this, [this] { m_state->menuRow().set(-1); });
    menu->popup(globalPos);
    return menu;
}

void DesktopContractorProject::showAddDialog()
{
    ProjectLinkAddDialog::show(*m_state);
}

bool DesktopContractorProject::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_list && event->type() == QEvent::KeyPress) {
        // With no current row, `row` is -1 and both keys fall through to the default handling.
        const int row = m_list->currentIndex().row();
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (row >= 0 && (key == Qt::Key_Return || key == Qt::Key_Enter)) {
            openLink(row);
            return true;
        }
        if (row >= 0 && key == Qt::Key_Delete) {
            if (const auto link = m_model->record(row))
                archiveProjectLink(link);
            // Delete is consumed even when the row has no record.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void DesktopContractorProject::retranslate()
{
    m_title->setText(pageTitle());
    m_header->title()->setText(pageTitle());
    m_header->setAddText(AppLocale().getLang(QStringLiteral("Proje Ekle"), QStringLiteral("L394")));
    // The rows' texts are drawn by the delegate, so a repaint picks up the new language.
    m_list->viewport()->update();
}
