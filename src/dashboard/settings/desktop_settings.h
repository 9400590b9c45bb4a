#pragma once

#include <QWidget>

class CompanySettingsView;
class DesktopNavigatorController;
class DesktopSettingsState;
class LocalSettingsView;
class NavigatorMenu;
class QLabel;
class QStackedWidget;

// The settings page, page 8 of the home frame: a page frame "Ayarlar" around a scaffold whose right
// panel chooses the tab, "Yerel Ayarlar" for everyone and "Firma Ayarları" for managers only.
class DesktopSettings : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kLeftWidth = 250;
    static constexpr int kRightWidth = 320;

    explicit DesktopSettings(QWidget *parent = nullptr);

    DesktopSettingsState &state() const { return *m_state; }
    QList<NavigatorMenu *> tiles() const;
    // The tab's panel, made when the tab is first opened; null before.
    LocalSettingsView *localView() const { return m_local; }
    CompanySettingsView *companyView() const { return m_company; }
    QString shownTitle() const;

private:
    QWidget *buildRightPanel();
    void showTab(const QString &tab);

    DesktopSettingsState *m_state;
    DesktopNavigatorController *m_controller;
    QLabel *m_title;
    QStackedWidget *m_center;
    LocalSettingsView *m_local = nullptr;
    CompanySettingsView *m_company = nullptr;
    NavigatorMenu *m_localTile = nullptr;
    NavigatorMenu *m_companyTile = nullptr;
};
