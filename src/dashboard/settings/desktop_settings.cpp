/*
 * Builds the settings screen. An `AdaptiveScaffold` shows the current tab's view in its body and a
 * right panel of tiles, one for local settings and one for company settings, the latter only for
 * users allowed to edit the company. `DesktopSettingsState::selectedTab` drives everything. Tiles
 * set it, and its listener calls `showTab`, which creates each view on first use inside a
 * `QStackedWidget`, switches to it, marks the tiles and updates the title. A language change
 * refreshes the navigator title, the tile labels and the tab title.
 */
#include "dashboard/settings/desktop_settings.h"

#include "dashboard/settings/company_settings_view.h"
#include "dashboard/settings/desktop_settings_state.h"
#include "dashboard/settings/local_settings_view.h"
#include "shell/controls/material_icons.h"
#include "shell/home/home_pages.h"
#include "shell/navigator/adaptive_scaffold.h"
#include "shell/navigator/desktop_navigator_controller.h"
#include "shell/navigator/desktop_navigator_view.h"
#include "shell/navigator/navigator_menu.h"
#include "shell/navigator/text_style.h"
#include "utils/app_locale.h"
#include "utils/glyphs.h"

#include <QLabel>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Returns a parentless label, which takes a parent once handed to a tile.
QLabel *tileIcon(char32_t glyph)
{
    auto *icon = new QLabel;
    icon->setFont(MaterialIcons::font(22));
    icon->setText(MaterialIcons::glyph(glyph));
    return icon;
}

} // namespace

DesktopSettings::DesktopSettings(QWidget *parent)
    : QWidget(parent), m_state(new DesktopSettingsState(this)),
      m_controller(new DesktopNavigatorController(this)), m_title(new QLabel), m_center(new QStackedWidget)
{
    setObjectName(QStringLiteral("DesktopSettings"));
    // A stored company tab is replaced by the local one before anything is built, for users
    // without the right.
    if (!DesktopSettingsState::mayEditCompany() &&
        m_state->selectedTab.value() == DesktopSettingsState::kCompany)
        m_state->selectedTab.set(DesktopSettingsState::kLocal);

    m_title->setObjectName(QStringLiteral("settingsTabTitle"));
    m_title->setTextFormat(Qt::PlainText);
    m_title->setFont(TextStyle::titleMedium());

    AdaptiveScaffold::Fields fields;
    fields.body = m_center;
    fields.title = m_title;
    fields.rightPanel = buildRightPanel();
    fields.showRightPanel = true;
    fields.leftPanelWidth = kLeftWidth;
    fields.rightPanelWidth = kRightWidth;
    auto *scaffold = new AdaptiveScaffold(fields);

    auto *view = new DesktopNavigatorView(scaffold, HomePages::title(8), {}, m_controller, this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    // The current tab is shown once before the listener takes over later changes.
    showTab(m_state->selectedTab.value());
    m_state->selectedTab.listen(this, [this](const QString &tab) { showTab(tab); });
    lang().listen(this, [this] {
        m_controller->initTitle(HomePages::title(8));
        m_state->retranslate();
        m_localTile->setLabel(m_state->tabTitles.value(DesktopSettingsState::kLocal));
        // The company tile exists only for users allowed to edit the company.
        if (m_companyTile)
            m_companyTile->setLabel(m_state->tabTitles.value(DesktopSettingsState::kCompany));
        m_title->setText(m_state->getTabTitle());
    });
}

QWidget *DesktopSettings::buildRightPanel()
{
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("settingsTabs"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(0, 10, 0, 10);
    column->setSpacing(0);
    // Builds one callback per tab. Each callback only sets the state, and `showTab` follows
    // through the listener.
    const auto select = [this](const QString &tab) { return [this, tab] { m_state->selectedTab.set(tab); }; };
    m_localTile = new NavigatorMenu(true, m_state->tabTitles.value(DesktopSettingsState::kLocal),
                                    std::nullopt, std::nullopt, tileIcon(Glyph::Settings),
                                    select(DesktopSettingsState::kLocal), panel);
    m_localTile->setObjectName(QStringLiteral("localTab"));
    column->addWidget(m_localTile);
    // Without the right, no company tile is made and `m_companyTile` is checked before every use.
    if (DesktopSettingsState::mayEditCompany()) {
        m_companyTile = new NavigatorMenu(false, m_state->tabTitles.value(DesktopSettingsState::kCompany),
                                          std::nullopt, std::nullopt, tileIcon(Glyph::BusinessCenter),
                                          select(DesktopSettingsState::kCompany), panel);
        m_companyTile->setObjectName(QStringLiteral("companyTab"));
        column->addWidget(m_companyTile);
    }
    column->addStretch();
    return panel;
}

QList<NavigatorMenu *> DesktopSettings::tiles() const
{
    QList<NavigatorMenu *> list{m_localTile};
    if (m_companyTile)
        list.append(m_companyTile);
    return list;
}

QString DesktopSettings::shownTitle() const
{
    return m_title->text();
}

void DesktopSettings::showTab(const QString &tab)
{
    // Only managers reach the company tab.
    if (tab != DesktopSettingsState::kLocal && !DesktopSettingsState::mayEditCompany()) {
        m_state->selectedTab.set(DesktopSettingsState::kLocal);
        return;
    }
    const bool local = tab == DesktopSettingsState::kLocal;
    // Each view is created on its first visit and kept in the stack afterwards.
    if (local && !m_local) {
        m_local = new LocalSettingsView(m_state);
        m_center->addWidget(m_local);
    } else if (!local && !m_company) {
        m_company = new CompanySettingsView;
        m_center->addWidget(m_company);
    }
    // The cast gives both branches of the conditional the same type.
    m_center->setCurrentWidget(local ? static_cast<QWidget *>(m_local) : m_company);
    m_localTile->setSelected(local);
    if (m_companyTile)
        m_companyTile->setSelected(!local);
    m_title->setText(m_state->getTabTitle());
}
