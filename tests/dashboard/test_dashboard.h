#pragma once

#include "sign_in_fixture.h"

#include <QObject>

#include <memory>

class CompanySettingsView;
class HomeScreen;
class ProfileMenuWidget;

// The dashboard page, its profile menu and the settings page after a real sign-in.
class TestDashboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // crop_tests.cpp
    void croppedUploadBytes_data();
    void croppedUploadBytes();
    void cropWheelDirections_data();
    void cropWheelDirections();
    void cropDialogStoresThePicture();

    // dashboard_tests.cpp
    void cardAreaByItsWidth_data();
    void cardAreaByItsWidth();
    void subUserSeesOnlyItsCard_data();
    void subUserSeesOnlyItsCard();
    void initialsAndRoles_data();
    void initialsAndRoles();
    void updateBannerOpensOnlyWebAddresses_data();
    void updateBannerOpensOnlyWebAddresses();
    void homeScreenFollowsItsState();

    // profile_menu_tests.cpp
    void profileNameSave();
    void emptyNameIsNotSent();
    void pictureChangeSavesWithoutToast_data();
    void pictureChangeSavesWithoutToast();
    void signOutClosesTheMenuFirst();

    // settings_tests.cpp
    void companyNameSavedOnceAfterTyping();
    void logoJoinsThePendingSave();
    void pendingSaveOutlivesThePage_data();
    void pendingSaveOutlivesThePage();
    void emptiedHeaderLeavesTheRecord();
    void twoManagersKeepEachOthersSettings_data();
    void twoManagersKeepEachOthersSettings();
    // A save made before the stored settings reached the program names no revision: the service
    // refuses it, and the program makes the change again on the stored document, whose other
    // members stay.
    void saveBeforeTheStoredSettingsKeepsThem();
    void settingsTabsByRole_data();
    void settingsTabsByRole();
    void themeSwatchMarksAndStores();

private:
    // Signed in as a manager, the requests from here on recorded: the company tab of the settings.
    CompanySettingsView *openCompanySettings();
    // Signed in as a manager, the requests from here on recorded; the dashboard page.
    HomeScreen *signedInDashboard(bool asSubUser = false);
    ProfileMenuWidget *openMenu(HomeScreen *dashboard);

    std::unique_ptr<SignInFixture> m_fixture;
};
