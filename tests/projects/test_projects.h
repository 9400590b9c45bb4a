/*
 * Declares the projects test cases as private slots. QTest finds them through the meta-object and
 * runs them in declaration order, each one between init and cleanup. A slot ending in _data only
 * builds a table of rows. QTest then runs the slot of the same name without that suffix once for
 * each row of the table.
 */
#pragma once

#include <QObject>

// The project screens: contact links and the delete confirmation, the work items (list, row, form),
// the project form, the project page with its money and contractors tabs, and the projects page, against the
// real service on a loopback port.
class TestProjects : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Defined empty, so nothing is reset before a test function starts.
    void init();
    // Resets the Clock after each test function, including one that failed, so a test that moved
    // the clock does not affect the next one.
    void cleanup();

    // control_tests.cpp
    void contactLinks_data();
    void contactLinks();
    void profileOpensOnlyContactSchemes();
    void deleteDialogDeletesOnlyOnSil_data();
    void deleteDialogDeletesOnlyOnSil();
    void listFrameShowsRowsOrEmptyCard();

    // task_tests.cpp
    void taskModelFollowsList();
    void taskRowTexts();
    void taskFormTotalAndStoredItem();
    void taskFormAmountInputs_data();
    void taskFormAmountInputs();
    void taskFormChecks();
    void contractorModeItem();
    void taskEditKeepsIdentity();
    void taskSaveAndDeleteUpdateBalances();
    void refusedDeleteLeavesItem();
    void pushedItemHighlightsOnce();
    void rowMenuAndKeys();

    // project_form_tests.cpp
    void newProjectWithNameAndOwner();
    void durationChecks_data();
    void durationChecks();
    void removingMiddlePhoneKeepsOrder();
    void refusedSaveKeepsWindow();
    void projectWindowsByRecord();
    void closingAsksBeforeDroppingInput_data();
    // Like every slot here that has a _data partner, this runs once per row of that table, and a
    // failure names the row.
    void closingAsksBeforeDroppingInput();

    // project_page_tests.cpp
    void pageFillsItsLists();
    void pushesLandByTable();
    void pushDuringLoadWaitsForIt();
    void reloadAfterReconnection();
    void refusedCollectionEndsLoading();
    void passiveProjectShowsPassive();
    void closedPageHearsNoPush();
    void profileRows_data();
    void profileRows();
    void textsFollowLanguage();

    // money_tab_tests.cpp
    void expenseRows_data();
    void expenseRows();
    void moneyRowsOrder();
    void moneyMenuByRoles();
    void moneyTabsForASubUser();
    void moneyFormsByTab_data();
    void moneyFormsByTab();
    void moneyDeleteByTab_data();
    void moneyDeleteByTab();
    void refusedMoneyDeleteKeepsRow();

    // contractors_tab_tests.cpp
    void contractorRowsAndAmounts();
    void contractorAddDialog();
    void contractorAddSendsOnce();
    void contractorRemoval();
    void contractorRemovedIsOfferedAgain();
    void refusedContractorAddKeepsDialog();
    void contractorTapOpensLinkPage();

    // awaiting_tests.cpp
    void listsOpenedWhileServiceAway_data();
    void listsOpenedWhileServiceAway();
    // Takes no _data table, so it runs once.
    void awaitingListsRandomised();

    // projects_page_tests.cpp
    void projectsListAndCounts();
    void projectsVisibility_data();
    void projectsVisibility();
    void projectPushHighlightsRow();
    void projectsStoredSort();
    void projectArchiveWaitsForPush();
    void projectsExportShownList();
    void projectTapOpensPage();
};
