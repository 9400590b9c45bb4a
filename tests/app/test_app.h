#pragma once

#include "app/corvana.h"
#include "shell/controls/custom_snack_bar.h"
#include "test_service.h"

#include <QObject>
#include <QTemporaryDir>

#include <memory>

// The program window: start, splash, themes and focus, against the real service in this process.
// Runs in a virtual X server, so that the screenshots show real windows.
class TestApp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // start_tests.cpp
    void deviceClassFromWidth_data();
    void deviceClassFromWidth();
    void versionFlag_data();
    void versionFlag();
    void splashEndsOnSignInScreens_data();
    void splashEndsOnSignInScreens();
    void failedVersionRequestStillSignsIn();
    void splashNameShrinksToFit_data();
    void splashNameShrinksToFit();

    // theme_tests.cpp
    void schemeKeepsTextReadable_data();
    void schemeKeepsTextReadable();
    void settingsRestyleOpenWindow();
    void localeFollowsLanguageSetting();
    void clickOnEmptySpaceClearsFocus();

    // screenshot_tests.cpp
    void splashScreenshotAndSignInBound();
    void toastsOverModalDialogScreenshot_data();
    void toastsOverModalDialogScreenshot();
    void wrongCredentialsAlertOverSignInScreens();

    // toast_theme_tests.cpp
    void toastFollowsThemeSwitch_data();
    void toastFollowsThemeSwitch();
    void toastsFollowRandomThemeSwitches();
    void toastThemeSwitchScreenshot_data();
    void toastThemeSwitchScreenshot();

    // link_tests.cpp
    void offlineToastGoesByItself_data();
    void offlineToastGoesByItself();
    void linkFollowsRandomFaults();
    void offlineToastsScreenshot_data();
    void offlineToastsScreenshot();

private:
    // A root view as the program opens it, 1280 × 800 at the top left of the screen.
    Corvana *openRoot();
    void writePublishedVersions(const QByteArray &json);

    QTemporaryDir m_settingsDir;
    CustomSnackBar m_snackBar;
    std::unique_ptr<TestService> m_service;
    std::unique_ptr<Corvana> m_root;
};
