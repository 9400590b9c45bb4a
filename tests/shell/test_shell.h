/*
 * Declares the shell test class, whose private slots QtTest runs as test functions, each _data
 * slot supplying rows its partner reads with QFETCH. QtTest calls init before and cleanup after
 * every test function, so each test gets a new ShellFixture with reset global state and a freshly
 * shown host window. Tests must reach the host through m_fixture rather than keep widgets across
 * tests.
 */
#pragma once

#include "shell_fixture.h"

#include <QObject>

#include <memory>

// The home frame, the page navigator and the inner windows, driven on the offscreen platform.
class TestShell : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // mdi_tests.cpp
    void windowOpensClampedAndCentred_data();
    void windowOpensClampedAndCentred();
    void referenceKeyOpensOneWindow();
    void recordsAreToldApartById();
    void resizeStepsFollowTheirEdge_data();
    void resizeStepsFollowTheirEdge();
    void leftEdgeStopsAtMinimumWidth();
    void closeWindowStoresSizeBeforeItGoes();
    void closeIconLeavesDelayedSave();
    void closedWindowLeavesNothingOnLayer();
    void windowRaisedFromOutsideComesBack();
    void escapeClosesTheFocusedWindow_data();
    void escapeClosesTheFocusedWindow();
    void clicksBesideWindowReachPageBelow();
    void phoneLayoutPushesForm_data();
    void phoneLayoutPushesForm();
    void conflictListsAndSavesOver_data();
    void conflictListsAndSavesOver();

    // navigator_tests.cpp
    void newControllerShowsOnlyRootTitle();
    void crumbsLeadBack();
    void crumbsShareTitleBaseline_data();
    void crumbsShareTitleBaseline();
    void closePageOnStack_data();
    void closePageOnStack();
    void backEntriesGoWithTheirPages();
    void mouseBackAndAltLeftCloseTopPage_data();
    void mouseBackAndAltLeftCloseTopPage();
    void navigateToPageByDeviceClass_data();
    void navigateToPageByDeviceClass();
    void phoneRouteShowsTitleBarWithBack();
    void phoneTitleWithoutBackKeepsInset();
    void sideCardWidthsByWindowWidth_data();
    void sideCardWidthsByWindowWidth();
    void busyOverlayHoldsOffTaps();
    void menuTileTapsAndShowsSelection();

    // home_tests.cpp
    void sideBarEntriesFollowRoles_data();
    void sideBarEntriesFollowRoles();
    void jumpKeepsOnlyNeighbours();
    void pageMayLeaveForAFarPageFromItsOwnHandler();
    void widthButtonCollapsesAndStores();
    void darkModeButtonTogglesAndSaves();
    void selectedIconStandsOut_data();
    void selectedIconStandsOut();
    void newHomeHighlightsShownPage_data();
    void newHomeHighlightsShownPage();
    void windowsStayOverSideBarAcrossPages();
    void newHomeDropsEarlierWindows();
    void homeFollowsLanguageChange();

private:
    // Null between tests; the host and everything added to it are destroyed in cleanup.
    std::unique_ptr<ShellFixture> m_fixture;
};
