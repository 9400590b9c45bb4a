/*
 * Lays out the local settings tab as a scrolling column: a dark mode row with a switch, the theme
 * swatches under their heading, and a language row with a selector. The switch and the dark mode
 * setting follow each other both ways. The six labels get their texts in the current language at
 * construction and again on each language change.
 */
#include "dashboard/settings/local_settings_view.h"

#include "dashboard/settings/desktop_settings_state.h"
#include "dashboard/settings/settings_text.h"
#include "dashboard/settings/theme_swatches.h"
#include "shell/controls/language_selector.h"
#include "shell/controls/toggle_switch.h"
#include "utils/app_locale.h"
#include "utils/application_settings.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

LocalSettingsView::LocalSettingsView(DesktopSettingsState *state, QWidget *parent)
    : QWidget(parent), m_dark(new ToggleSwitch), m_swatches(new ThemeSwatches(state))
{
    setObjectName(QStringLiteral("localSettings"));
    auto *body = new QWidget;
    m_darkTitle = SettingsText::heading(body);
    m_darkSubtitle = SettingsText::subtitle(body);
    m_colorTitle = SettingsText::heading(body);
    m_colorSubtitle = SettingsText::subtitle(body);
    m_languageTitle = SettingsText::heading(body);
    m_languageSubtitle = SettingsText::subtitle(body);

    m_dark->setObjectName(QStringLiteral("darkModeSwitch"));
    m_dark->setChecked(settings().isDarkMode());
    // Writes only when the value differs from the setting, so a toggle caused by the
    // themeModeChanged handler below does not store the same value again.
    connect(m_dark, &ToggleSwitch::toggled, this, [](bool dark) {
        if (dark != settings().isDarkMode())
            settings().setIsDarkMode(dark);
    });
    // The switch follows the setting, wherever it is changed.
    connect(&settings(), &ApplicationSettings::themeModeChanged, this,
            [this](bool dark) { m_dark->setChecked(dark); });

    // Builds one row with the title above the subtitle, taking the free width, and the control at
    // the right end, centred vertically; each row gets 8 px above and below.
    const auto row = [body](QLabel *title, QLabel *subtitle, QWidget *end) {
        auto *texts = new QVBoxLayout;
        texts->setSpacing(2);
        texts->addWidget(title);
        texts->addWidget(subtitle);
        auto *line = new QHBoxLayout;
        line->setContentsMargins(0, 8, 0, 8);
        line->addLayout(texts, 1);
        line->addWidget(end, 0, Qt::AlignVCenter);
        return line;
    };

    auto *language = new LanguageSelector(body);
    language->setObjectName(QStringLiteral("settingsLanguage"));
    // The sign-in screens' white text is for their dark background; here the theme's look applies.
    language->setStyleSheet(QString());
    // The switch and the swatches were made without a parent in the initializer list; reparenting
    // them moves them into the body that the scroll area will hold.
    m_swatches->setParent(body);
    m_dark->setParent(body);

    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    column->addLayout(row(m_darkTitle, m_darkSubtitle, m_dark));
    column->addSpacing(16);
    column->addWidget(m_colorTitle);
    column->addSpacing(2);
    column->addWidget(m_colorSubtitle);
    column->addSpacing(12);
    column->addWidget(m_swatches);
    column->addSpacing(10);
    column->addLayout(row(m_languageTitle, m_languageSubtitle, language));
    column->addStretch();

    // From here on the tab holds only the scroll area, which resizes body to its width and scrolls
    // when the column is taller than the tab.
    SettingsText::setScrollingBody(this, body);

    retranslate();
    // Each later language change resets all six texts; this view is the context of the listener.
    lang().listen(this, [this] { retranslate(); });
}

void LocalSettingsView::retranslate()
{
    const AppLocale locale;
    m_darkTitle->setText(locale.getLang(QStringLiteral("Karanlık Mod"), QStringLiteral("L262")));
    m_darkSubtitle->setText(
        locale.getLang(QStringLiteral("Uygulama temasını değiştir"), QStringLiteral("L536")));
    m_colorTitle->setText(locale.getLang(QStringLiteral("Tema Rengi"), QStringLiteral("L509")));
    m_colorSubtitle->setText(
        locale.getLang(QStringLiteral("Uygulama tema rengini değiştir"), QStringLiteral("L535")));
    m_languageTitle->setText(locale.getLang(QStringLiteral("Uygulama Dili"), QStringLiteral("L531")));
    m_languageSubtitle->setText(
        locale.getLang(QStringLiteral("Uygulama dilini değiştir"), QStringLiteral("L532")));
}
