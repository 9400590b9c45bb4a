/*
 * Builds a project's page. A state object holds the project and its record lists, loaded through a
 * queue. The constructor builds an `AdaptiveScaffold` with a title and a tab body; outside the
 * phone layout it also adds a profile panel and a tab menu with a summary button. `RecordPageBody`
 * builds tabs on demand through `buildTab`, and each tab waits for its own load to answer.
 * Listeners on loading, the selected tab, the project and the language keep the body, the menu's
 * highlight, the titles and the open tab's project in step. On the phone layout the body and the
 * title always show the summary.
 */
#include "projects/desktop_projects_account.h"

#include "documents/file_explorer.h"
#include "project_widgets/record_list_frame.h"
#include "project_widgets/tasks_widget.h"
#include "projects/desktop_projects_account_state.h"
#include "projects/project_contractors_widget.h"
#include "projects/project_expenses_widget.h"
#include "projects/project_payments_widget.h"
#include "projects/project_profile_widget.h"
#include "projects/project_proposals_widget.h"
#include "projects/project_timesheets_widget.h"
#include "projects/summary/project_summary_widget.h"
#include "records/project_model.h"
#include "reports/project_summary_pdf.h"
#include "reports/project_summary_sums.h"
#include "server/load_push_queue.h"
#include "shell/controls/awaiting_service_note.h"
#include "shell/controls/material_icons.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/navigator/record_page_body.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"
#include "utils/glyphs.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

char32_t tabIcon(const QString &key)
{
    static const QHash<QString, char32_t> icons{
        {"summary", 0xE871},     // dashboard
        {"tasks", 0xE85D},       // assignment
        {"payments", 0xE8A1},    // payment
        {"expenses", 0xE8B0},    // receipt
        {"tallet", 0xE8B5},      // schedule
        {"contractors", 0xE7EF}, // group
        {"proposals", 0xE873},   // description
        {"files", 0xE2C7},       // folder
    };
    // An unknown key gets the fallback glyph.
    return icons.value(key, 0xE5D2);
}

bool phoneLayout()
{
    // The layout is decided from the device type at each call.
    return deviceType().value() == DeviceType::mobile;
}

} // namespace

QString DesktopProjectsAccount::tabTitle(const QString &key)
{
    const AppLocale l;
    if (key == QLatin1String("summary"))
        return l.getLang(QStringLiteral("Özet"), QStringLiteral("L632"));
    if (key == QLatin1String("tasks"))
        return l.getLang(QStringLiteral("Yapılacaklar"), QStringLiteral("L554"));
    if (key == QLatin1String("payments"))
        return l.getLang(QStringLiteral("Ödemeler"), QStringLiteral("L628"));
    if (key == QLatin1String("expenses"))
        return l.getLang(QStringLiteral("Masraflar"), QStringLiteral("L307"));
    if (key == QLatin1String("tallet"))
        return l.getLang(QStringLiteral("Talletlar"), QStringLiteral("L431"));
    if (key == QLatin1String("contractors"))
        return l.getLang(QStringLiteral("Yükleniciler"), QStringLiteral("L597"));
    if (key == QLatin1String("proposals"))
        return l.getLang(QStringLiteral("Teklif Mektupları"), QStringLiteral("L499"));
    if (key == QLatin1String("files"))
        return l.getLang(QStringLiteral("Dosyalar"), QStringLiteral("L128"));
    // An unknown key gives the empty title.
    return {};
}

DesktopProjectsAccount::DesktopProjectsAccount(std::shared_ptr<ProjectModel> project,
                                               DesktopNavigatorController *navigator, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<DesktopProjectsAccountState>(std::move(project))),
      m_navigator(navigator), m_title(new QLabel),
      m_body(new RecordPageBody([this](const QString &key) { return buildTab(key); }))
{
    // The state's load queue is tied to this widget's visibility for its retries.
    m_state->queue().retryWhenShown(this);
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    fields.body = m_body;
    // On the phone layout there is no profile panel and no menu, so `m_entries` stays empty and
    // `m_summary` stays null; `retranslate` checks for that.
    if (!phoneLayout()) {
        m_profile = new ProjectProfileWidget(m_state->project());
        fields.leftPanel = m_profile;
        fields.rightPanel = buildMenu();
        fields.showLeftPanel = fields.showRightPanel = true;
        fields.leftPanelWidth = 300;
        fields.rightPanelWidth = 320;
    }
    m_scaffold = new AdaptiveScaffold(fields, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scaffold);

    // The body is shown again whenever the loading flag changes, so it can leave its loading view.
    m_state->loading().listen(this, [this] { showBody(); });
    // Only the chosen menu entry is highlighted, and the title and body follow the new tab.
    m_state->selectedTab().listen(this, [this](const QString &tab) {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            it.value()->setSelected(it.key() == tab);
        retranslate();
        showBody();
    });
    // Only the open tab receives the new project. Tabs built later read it from the state, and the
    // summary and timesheets tabs are given the observable itself.
    m_state->project().listen(this, [this](const std::shared_ptr<ProjectModel> &p) {
        QWidget *content = tabContent();
        if (auto *tasks = qobject_cast<TasksWidget *>(content))
            tasks->setProject(p);
        else if (auto *money = qobject_cast<LedgerTabWidget *>(content))
            money->setProject(p);
        else if (auto *contractors = qobject_cast<ProjectContractorsWidget *>(content))
            contractors->setProject(p);
        else if (auto *proposals = qobject_cast<ProjectProposalsWidget *>(content))
            proposals->setProject(p);
    });
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    // The state starts only after every listener is attached, so its first values reach them.
    m_state->start();
    showBody();
}

DesktopProjectsAccount::~DesktopProjectsAccount() = default;

QWidget *DesktopProjectsAccount::buildMenu()
{
    auto *menu = new QWidget;
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(8, 12, 8, 12);
    column->setSpacing(2);
    // There is one entry per tab key. A click sets the selected tab, and the listener above takes
    // it from there.
    for (const QString &key : DesktopProjectsAccountState::tabKeys()) {
        auto *entry = new NavigatorMenu(key == m_state->selectedTab().value(), tabTitle(key), std::nullopt,
                                        std::nullopt, NavigatorMenu::iconLabel(tabIcon(key)),
                                        [this, key] { m_state->selectedTab().set(key); });
        entry->setObjectName(key);
        m_entries.insert(key, entry);
        column->addWidget(entry);
    }
    auto *divider = new QFrame(menu);
    divider->setFrameShape(QFrame::HLine);
    column->addWidget(divider);
    m_summary = new QPushButton(menu);
    m_summary->setProperty("variant", "text");
    m_summary->setIcon(MaterialIcons::icon(Glyph::PictureAsPdf, QColor(0xFA, 0x9F, 0x1B), 20));
    // Without a project, the preview is built from an empty `ProjectModel`.
    connect(m_summary, &QPushButton::clicked, this, [this] {
        const auto project = m_state->project().value();
        const auto &expenses = m_state->expenses().value();
        using namespace ProjectSummarySums;
        // The sums are computed at the moment of the click from the state's current lists.
        projectSummaryPreview(m_state->contractorLinks().value(), expenses,
                              project ? *project : ProjectModel(), m_state->timesheets().value(),
                              workItemsTotal(m_state->tasks().value()),
                              totalValue(m_state->payments().value()))
            .show();
    });
    column->addWidget(m_summary, 0, Qt::AlignLeft);
    // The summary prints the page's figures: never before every load has answered.
    m_state->queue().isLoaded().listen(this, [this] { showSummaryButton(); });
    column->addStretch(1);
    return menu;
}

QWidget *DesktopProjectsAccount::buildTab(const QString &key)
{
    QWidget *tab = buildTabContent(key);
    // Each tab waits on its own key's answered flag, not on the whole queue.
    awaitTabLoad(tab, m_state->answered(key));
    return tab;
}

QWidget *DesktopProjectsAccount::buildTabContent(const QString &key)
{
    if (key == QLatin1String("tasks"))
        return new TasksWidget(m_state->project().value(), m_state->tasks());
    if (key == QLatin1String("summary"))
        return new ProjectSummaryWidget(m_state->project(), m_state->payments(), m_state->expenses(),
                                        m_state->timesheets(), m_state->tasks(), m_state->contractorLinks(),
                                        &m_state->queue().isLoaded());
    if (key == QLatin1String("proposals"))
        return new ProjectProposalsWidget(m_state->project().value(), m_state->proposals(), m_state->tasks());
    if (key == QLatin1String("tallet"))
        return new ProjectTimesheetsWidget(m_state->project(), m_state->timesheets());
    if (key == QLatin1String("expenses"))
        return new ProjectExpensesWidget(m_state->project().value(), m_state->expenses());
    if (key == QLatin1String("payments"))
        return new ProjectPaymentsWidget(m_state->project().value(), m_state->payments());
    if (key == QLatin1String("contractors"))
        return new ProjectContractorsWidget(m_state->project().value(), m_state->contractorLinks(),
                                            m_navigator);
    // The project's own folder tree, "/" followed by its "_id".
    if (key == QLatin1String("files") && m_state->project().value() && m_state->project().value()->id)
        return new FileExplorer(QLatin1Char('/') + *m_state->project().value()->id);
    // The other tabs come with their own screens.
    auto *pending = new QLabel(tabTitle(key));
    pending->setAlignment(Qt::AlignCenter);
    // The placeholder is disabled, so it shows greyed out.
    pending->setEnabled(false);
    return pending;
}

QWidget *DesktopProjectsAccount::tabContent() const
{
    return m_body->content();
}

void DesktopProjectsAccount::showBody()
{
    // The phone layout always shows the summary; the loading flag decides whether the page is
    // still awaiting its data.
    m_body->showPage(phoneLayout() ? QStringLiteral("summary") : m_state->selectedTab().value(),
                     m_state->loading().value());
}

void DesktopProjectsAccount::retranslate()
{
    const QString tab = phoneLayout() ? QStringLiteral("summary") : m_state->selectedTab().value();
    m_title->setText(tabTitle(tab));
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // In place: the menu keeps its widgets across a change of language.
        it.value()->setLabel(tabTitle(it.key()));
    }
    // `m_summary` exists only outside the phone layout.
    if (m_summary) {
        m_summary->setText(AppLocale().getLang(QStringLiteral("Hesap Özeti Al"), QStringLiteral("L227")));
        showSummaryButton();
    }
}

void DesktopProjectsAccount::showSummaryButton()
{
    const bool loaded = m_state->queue().isLoaded().value();
    // The button is enabled only once every load has answered; until then its tooltip explains the
    // wait.
    m_summary->setEnabled(loaded);
    m_summary->setToolTip(loaded ? QString() : AwaitingServiceNote::message());
}
