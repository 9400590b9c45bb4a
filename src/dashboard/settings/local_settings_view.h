/*
 * Declares the local settings tab. It takes the settings page's state for its swatches and exposes
 * the dark mode switch and the swatches; retranslate fills the six labels.
 */
#pragma once

#include <QWidget>

class DesktopSettingsState;
class QLabel;
class ThemeSwatches;
class ToggleSwitch;

// The local settings: dark mode, the theme colour swatches and the language.
class LocalSettingsView : public QWidget
{
    Q_OBJECT
public:
    explicit LocalSettingsView(DesktopSettingsState *state, QWidget *parent = nullptr);

    ToggleSwitch *darkModeSwitch() const { return m_dark; }
    ThemeSwatches *swatches() const { return m_swatches; }

private:
    void retranslate();

    ToggleSwitch *m_dark;
    ThemeSwatches *m_swatches;
    QLabel *m_darkTitle;
    QLabel *m_darkSubtitle;
    QLabel *m_colorTitle;
    QLabel *m_colorSubtitle;
    QLabel *m_languageTitle;
    QLabel *m_languageSubtitle;
};
