/*
 * Lays out the link page; the state holds the records and the two lists. An AdaptiveScaffold holds
 * the title label and a RecordPageBody that builds each tab on demand through buildTab. Off the
 * phone layout it also holds the profile panel and the tab menu. The state's loading flag and
 * current tab drive showBody and the menu selection, and panelChanged drives showPanel. A change
 * of language retitles in place. The state's start() runs only after every listener is registered,
 * so the first load's changes are heard.
 */
#include "contractors/desktop_project_contractor_account.h"

#include "contractors/contractor_payments_widget.h"
#include "contractors/contractor_profile_widget.h"
#include "contractors/desktop_project_contractor_account_state.h"
#include "project_widgets/record_list_frame.h"
#include "project_widgets/tasks_widget.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/navigator/record_page_body.h"
#include "utils/app_locale.h"
#include "utils/global_state.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

// Any key other than "tasks" gets the payments icon.
char32_t tabIcon(const QString &key)
{
    return key == QLatin1String("tasks") ? 0xE85D  // assignment
                                         : 0xEF63; // payments
}

// Read at each call. The constructor decides the panels once, while shownTab asks again every
// time.
bool phoneLayout()
{
    return deviceType().value() == DeviceType::mobile;
}

} // namespace

QString DesktopProjectContractorAccount::tabTitle(const QString &key)
{
    const AppLocale l;
    if (key == QLatin1String("tasks"))
        return l.getLang(QStringLiteral("Yapılacaklar"), QStringLiteral("L554"));
    if (key == QLatin1String("payments"))
        return l.getLang(QStringLiteral("Ödemeler"), QStringLiteral("L628"));
    // An unknown key gets an empty title.
    return {};
}

DesktopProjectContractorAccount::DesktopProjectContractorAccount(
    std::shared_ptr<ProjectModel> project, std::shared_ptr<ProjectContractorsModel> link,
    std::shared_ptr<ContractorModel> contractor, QWidget *parent)
    : QWidget(parent), m_state(std::make_unique<DesktopProjectContractorAccountState>(
                           std::move(project), std::move(link), std::move(contractor))),
      m_title(new QLabel), m_body(new RecordPageBody([this](const QString &key) { return buildTab(key); }))
{
    AdaptiveScaffold::Fields fields;
    fields.title = m_title;
    fields.body = m_body;
    // On the phone layout m_profile stays null and m_entries stays empty, so showPanel and the
    // loops over the entries do nothing.
    if (!phoneLayout()) {
        m_profile = new ContractorProfileWidget(m_state->contractor().value(), m_state->project(),
                                                m_state->link().value());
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

    m_state->loading().listen(this, [this] { showBody(); });
    // Every entry is updated so exactly the chosen key is selected. The title is retranslated
    // because it names the shown tab.
    m_state->currentTab().listen(this, [this](const QString &tab) {
        for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
            it.value()->setSelected(it.key() == tab);
        retranslate();
        showBody();
    });
    connect(m_state.get(), &DesktopProjectContractorAccountState::panelChanged, this,
            &DesktopProjectContractorAccount::showPanel);
    lang().listen(this, [this] { retranslate(); });
    retranslate();
    // Started after all listeners are connected; the showBody call below covers a state already
    // settled at this point.
    m_state->start();
    showBody();
}

DesktopProjectContractorAccount::~DesktopProjectContractorAccount() = default;

QWidget *DesktopProjectContractorAccount::buildMenu()
{
    auto *menu = new QWidget;
    auto *column = new QVBoxLayout(menu);
    column->setContentsMargins(8, 8, 8, 8);
    column->setSpacing(2);
    for (const QString &key : DesktopProjectContractorAccountState::tabKeys()) {
        // An entry starts selected when its key is the current tab. A click only sets currentTab,
        // and the listener above does the rest.
        auto *entry = new NavigatorMenu(key == m_state->currentTab().value(), tabTitle(key), QString(),
                                        std::nullopt, NavigatorMenu::iconLabel(tabIcon(key)),
                                        [this, key] { m_state->currentTab().set(key); });
        entry->setObjectName(key);
        m_entries.insert(key, entry);
        column->addWidget(entry);
    }
    column->addStretch(1);
    return menu;
}

QWidget *DesktopProjectContractorAccount::buildTab(const QString &key)
{
    QWidget *tab = nullptr;
    // Any key other than "payments" builds the tasks tab. answered(key) supplies the flag that
    // lets the tab show that it awaits the service.
    if (key == QLatin1String("payments"))
        tab = new ContractorPaymentsWidget(m_state->link().value(), m_state->contractor().value(),
                                           m_state->payments());
    else
        tab = new TasksWidget(m_state->project(), m_state->tasks(), m_state->contractor().value(),
                              m_state->link().value());
    awaitTabLoad(tab, m_state->answered(key));
    return tab;
}

QString DesktopProjectContractorAccount::shownTab() const
{
    // The phone layout always shows tasks, whatever currentTab holds.
    return phoneLayout() ? QStringLiteral("tasks") : m_state->currentTab().value();
}

QWidget *DesktopProjectContractorAccount::tabContent() const
{
    return m_body->content();
}

void DesktopProjectContractorAccount::showBody()
{
    // Passes the loading flag so the body can hide the content while a load runs.
    m_body->showPage(shownTab(), m_state->loading().value());
}

void DesktopProjectContractorAccount::showPanel()
{
    if (m_profile)
        m_profile->setValues(m_state->contractor().value(), m_state->project(), m_state->link().value());
    // Only a payments tab takes the new link and contractor here; a tasks tab is left as it is.
    if (auto *payments = qobject_cast<ContractorPaymentsWidget *>(tabContent()))
        payments->setValues(m_state->link().value(), m_state->contractor().value());
}

void DesktopProjectContractorAccount::retranslate()
{
    m_title->setText(tabTitle(shownTab()));
    // Labels follow the entries' keys, so they keep their order and selection.
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it) {
        // In place: the menu keeps its widgets across a change of language.
        it.value()->setLabel(tabTitle(it.key()));
    }
}
