#pragma once

#include <QWidget>

class CardArea;
class DesktopNavigatorController;
class DesktopNavigatorView;
class HomeScreenState;
class ProfileMenuWidget;
class QVBoxLayout;
class UserChip;

// The dashboard, page 0 of the home frame: a page frame titled with the company's name (following
// `companyData` and the language at once), the user chip in its header (its avatar opens the profile
// menu), the update banner while `hasNewVersion` is set, and the card area.
class HomeScreen : public QWidget
{
    Q_OBJECT
public:
    explicit HomeScreen(QWidget *parent = nullptr);

    HomeScreenState &state() const { return *m_state; }
    DesktopNavigatorView *navigatorView() const { return m_view; }
    UserChip *chip() const { return m_chip; }
    CardArea *cardArea() const { return m_cards; }
    // The banner shown now, or null.
    QWidget *banner() const { return m_banner; }
    // The open profile menu, or null.
    ProfileMenuWidget *profileMenu() const;

    void openProfileMenu();

private:
    void syncBanner(bool shown);

    HomeScreenState *m_state;
    UserChip *m_chip;
    CardArea *m_cards;
    QVBoxLayout *m_column;
    QWidget *m_banner = nullptr;
    DesktopNavigatorView *m_view;
};

// The dashboard's page navigator, made at its first use and kept for the whole run.
DesktopNavigatorController &dashboardController();
